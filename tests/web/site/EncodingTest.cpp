// SPDX-License-Identifier: GPL-3.0-or-later
// Base64 against RFC 4648's examples and every byte value, JSON strings with
// what must be escaped and what must not, and gzip members zlib reads back.
#include "web/site/Encoding.h"
#include "web/site/Policy.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, Rfc4648Examples)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}};
    for (const auto& [bytes, encoded] : cases)
        EXPECT_EQ(site::base64(bytes), encoded) << bytes;
}

TEST(Base64, HighBytesAndTheLastLetters)
{
    EXPECT_EQ(site::base64(std::string("\xfb\xff\xbf", 3)), "+/+/");
    EXPECT_EQ(site::base64(std::string("\0\0\0", 3)), "AAAA");
    EXPECT_EQ(site::dataUrl("image/png", "foo"), "data:image/png;base64,Zm9v");
}

TEST(Policy, SourceHashIsTheBase64OfTheDigest)
{
    // The browsers' own example: the hash of the script alert('Hello, world.');
    EXPECT_EQ(site::sourceHash("alert('Hello, world.');"), "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

TEST(JsonString, EscapesWhatJsonRequires)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"icon.svg", "\"icon.svg\""},
        {"a \"quoted\" name", "\"a \\\"quoted\\\" name\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nbreak\ttab\rreturn", "\"line\\nbreak\\ttab\\rreturn\""},
        {std::string_view("\x01\x1f\b\f", 4), "\"\\u0001\\u001f\\b\\f\""},
        // Not escaped: the slash, DEL and UTF-8 beyond ASCII.
        {"./a/b\x7f", "\"./a/b\x7f\""},
        {"ΒΕΡΤΙΜΟΣ - GPS", "\"ΒΕΡΤΙΜΟΣ - GPS\""},
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(site::jsonString(text), json);
}

std::string gunzip(const std::string& member)
{
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(member.data()));
    stream.avail_in = static_cast<uInt>(member.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the member";
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

TEST(Gzip, RoundTrip)
{
    std::string binary;
    for (int i = 0; i < 100000; ++i)
        binary.push_back(static_cast<char>((i * 7919) % 251));
    for (const std::string& bytes : {std::string(), std::string("\0asm\x01\0\0\0", 8), binary})
        EXPECT_EQ(gunzip(site::gzip(bytes)), bytes) << bytes.size() << " bytes";
}

TEST(Gzip, SameBytesEveryTime)
{
    // A plain member: deflate, no flags, no time, level 9's extra flag, and
    // zlib's system code, so that a build on another day makes the same page.
    const std::string member = site::gzip("dmsconv");
    EXPECT_EQ(member.substr(0, 9), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02", 9));
    EXPECT_EQ(member, site::gzip("dmsconv"));
}

} // namespace
