// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SHA-256 (FIPS 180-4), for the page's policy hashes and the release's
// digest. Small and local: the page generator needs nothing else from a
// cryptographic library.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace site {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    void update(std::string_view bytes);
    // The digest of everything given; the object is not used after.
    Digest finish();

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_filled = 0;
    std::uint64_t m_length = 0; // bytes
};

Sha256::Digest sha256(std::string_view bytes);

// The digest as bytes in a string, and as lower-case hexadecimal.
std::string_view asBytes(const Sha256::Digest& digest);
std::string hex(const Sha256::Digest& digest);

} // namespace site
