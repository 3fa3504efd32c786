// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the fuzz targets: turning the fuzzer's bytes into field texts, and
// stopping the run with a readable report when a property does not hold.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace fuzzing {

// Field texts in reports: printable ASCII as is, everything else as \uXXXX,
// so that blanks, tabs and look-alike characters can be told apart.
inline std::string shown(std::u16string_view text)
{
    std::string out = "\"";
    for (char16_t ch : text) {
        if (ch >= 0x20 && ch < 0x7f && ch != u'\\' && ch != u'"') {
            out.push_back(static_cast<char>(ch));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(ch));
            out += buf;
        }
    }
    return out + "\"";
}

[[noreturn]] inline void violated(const char* property, const std::string& detail)
{
    std::fprintf(stderr, "\n*** property does not hold: %s\n%s\n", property, detail.c_str());
    std::fflush(stderr);
    std::abort(); // libFuzzer keeps the input that got here as a crash artifact
}

// `detail` is evaluated only when the property fails.
#define FUZZ_REQUIRE(condition, detail)                                                  \
    do {                                                                                 \
        if (!(condition))                                                                \
            ::fuzzing::violated(#condition, (detail));                                   \
    } while (0)

// Reads the fuzzer's bytes front to back; past the end every read gives 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t left() const { return empty() ? 0 : m_size - m_pos; }

    std::uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }

    // One character of a text: the byte 0xFF followed by two bytes (low,
    // high) is any UTF-16 code unit, surrogates included; every other byte
    // is the Latin-1 character of that value. Seeds stay readable ASCII.
    char16_t character()
    {
        const std::uint8_t b = byte();
        if (b != 0xFF)
            return static_cast<char16_t>(b);
        const std::uint8_t low = byte();
        const std::uint8_t high = byte();
        return static_cast<char16_t>(low | (high << 8));
    }

    std::u16string rest()
    {
        std::u16string out;
        out.reserve(left());
        while (!empty())
            out.push_back(character());
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace fuzzing
