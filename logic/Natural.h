// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A natural number of a bounded size, for exact decimal work on doubles:
// writing a double's decimal digits (Numeric.cpp) and reading a decimal text
// as the nearest double (DecimalReader.cpp). Its limbs are a fixed array on
// the stack, so that the WebAssembly module links no growable container and
// allocates nothing on a conversion; the two share its code.
//
// The capacity holds the largest number either makes, with room to spare:
//  - the writer: a fraction's numerator times 10^9, below 2^1074 × 10^9 <
//    2^1104, in 35 limbs (the whole part of a double is below 2^1024);
//  - the reader: its kept digits and the 1 after them are below 10^781, and
//    a value not beyond every double either way is at least 10^-324, so a
//    denominator is below 10^1105 < 2^3671. The division scales the
//    numerator to 2^53 times the denominator, a value under the normal
//    range scales the denominator by up to 2^57 more, the divisor's first
//    step is the denominator times 2^52, and the remainder is doubled once
//    at the end: all below 2^3790, in 119 limbs.
// Going past the capacity is a fault in those bounds, and stops the program
// rather than writing past the array.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace logic {

// Up to kLimbs 32-bit limbs, least significant first, with no zero limb at
// the top (zero has none). The longer operations are out of line, so that
// the writer and the reader call one copy of each.
class Natural {
public:
    explicit Natural(std::uint64_t value);
    // Copies the limbs in use only: the rest were never set.
    Natural(const Natural& other);
    Natural& operator=(const Natural& other);

    // *this = *this * factor + addend.
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend);
    void multiplyByPowerOfTen(std::int64_t exponent);
    void shiftLeft(std::int64_t bits);
    void halve();
    // *this -= other, which is not larger.
    void subtract(const Natural& other);
    // Divides in place and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor);
    // Keeps the number modulo 2^bits and returns the part above, which must
    // be below 2^32.
    std::uint32_t takeAbove(std::int64_t bits);

    std::int64_t bitLength() const;
    bool isZero() const { return size_ == 0; }
    // -1, 0 or 1 as x is less than, equal to or greater than y.
    friend int compare(const Natural& x, const Natural& y);

private:
    static constexpr std::size_t kLimbs = 128;

    void append(std::uint32_t limb);
    void trim();

    // Only the first size_ limbs are ever read; the rest is not filled in
    // advance, as a typical number uses a few of them.
    std::array<std::uint32_t, kLimbs> limbs_;
    std::size_t size_ = 0;
};

// The operations a conversion's writing calls once a digit or more, inline.

inline Natural::Natural(std::uint64_t value)
{
    for (; value != 0; value >>= 32)
        append(static_cast<std::uint32_t>(value));
}

inline void Natural::multiplyAdd(std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < size_; ++i) {
        const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
        limbs_[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        append(static_cast<std::uint32_t>(carry));
}

inline std::uint32_t Natural::takeAbove(std::int64_t bits)
{
    const auto word = static_cast<std::size_t>(bits / 32);
    const auto shift = static_cast<unsigned>(bits % 32);
    const std::uint64_t low = word < size_ ? limbs_[word] : 0;
    const std::uint64_t high = word + 1 < size_ ? limbs_[word + 1] : 0;
    const auto above = static_cast<std::uint32_t>(((high << 32) | low) >> shift);
    if (word < size_) {
        limbs_[word] &= (std::uint32_t{1} << shift) - 1;
        size_ = word + 1;
        trim();
    }
    return above;
}

inline void Natural::append(std::uint32_t limb)
{
    if (size_ == kLimbs)
        std::abort();
    limbs_[size_++] = limb;
}

inline void Natural::trim()
{
    while (size_ > 0 && limbs_[size_ - 1] == 0)
        --size_;
}

} // namespace logic
