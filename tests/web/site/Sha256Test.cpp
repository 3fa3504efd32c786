// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 against the FIPS 180 examples, fed whole and in pieces that cross
// the 64-byte blocks, and around the lengths where the padding takes a
// second block.
#include "web/site/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    std::string message;
    const char* digest;
};

const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // 55 bytes: the padding still fits the block; 56: it takes another.
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
};

TEST(Sha256, FipsVectors)
{
    for (const Vector& vector : kVectors)
        EXPECT_EQ(site::hex(site::sha256(vector.message)), vector.digest) << vector.message.size() << " bytes";
}

TEST(Sha256, InPiecesAsWhole)
{
    for (const Vector& vector : kVectors) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{63}, std::size_t{65}}) {
            site::Sha256 hash;
            for (std::size_t at = 0; at < vector.message.size(); at += piece)
                hash.update(std::string_view(vector.message).substr(at, piece));
            EXPECT_EQ(site::hex(hash.finish()), vector.digest) << vector.message.size() << " bytes by " << piece;
        }
    }
}

} // namespace
