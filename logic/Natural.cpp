// SPDX-License-Identifier: GPL-3.0-or-later
#include "logic/Natural.h"

#include <cstdlib>

namespace logic {

Natural::Natural(const Natural& other) : size_(other.size_)
{
    for (std::size_t i = 0; i < size_; ++i)
        limbs_[i] = other.limbs_[i];
}

Natural& Natural::operator=(const Natural& other)
{
    size_ = other.size_;
    for (std::size_t i = 0; i < size_; ++i)
        limbs_[i] = other.limbs_[i];
    return *this;
}

// Multiplies by steps of 10^9, the largest power of ten below 2^32, then by the rest: for 20, two
// steps of 10^9 and one of 100. An exponent of zero or less ends with a multiplication by 1.
void Natural::multiplyByPowerOfTen(std::int64_t exponent)
{
    for (; exponent >= 9; exponent -= 9)
        multiplyAdd(1'000'000'000u, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 10;
    multiplyAdd(rest, 0);
}

// Shifts in two stages: within limbs first, each limb's top bits carried into the next, then whole
// limbs moved up with zeros below. For 40 bits, 8 bits and then one limb.
void Natural::shiftLeft(std::int64_t bits)
{
    if (size_ == 0 || bits <= 0)
        return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const auto part = static_cast<unsigned>(bits % 32);
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint32_t next = limbs_[i] >> (32 - part);
            limbs_[i] = (limbs_[i] << part) | carry;
            carry = next;
        }
        if (carry != 0)
            append(carry);
    }
    if (whole == 0)
        return;
    // Stops the program rather than moving limbs past the array's end.
    if (whole > kLimbs - size_)
        std::abort();
    for (std::size_t i = size_; i-- > 0;)
        limbs_[i + whole] = limbs_[i];
    for (std::size_t i = 0; i < whole; ++i)
        limbs_[i] = 0;
    size_ += whole;
}

// Each limb takes the lowest bit of the limb above as its new top bit; trim drops a top limb that
// became zero.
void Natural::halve()
{
    for (std::size_t i = 0; i < size_; ++i)
        limbs_[i] = (limbs_[i] >> 1) | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
    trim();
}

// Where a limb is smaller than what is taken from it, 2^32 is lent to it and a borrow of 1 goes to
// the next limb.
void Natural::subtract(const Natural& other)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        const std::uint64_t taken = (i < other.size_ ? other.limbs_[i] : 0) + borrow;
        borrow = limbs_[i] < taken ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>((std::uint64_t{limbs_[i]} | (borrow << 32)) - taken);
    }
    trim();
}

// Works from the top limb down: each step divides the remainder times 2^32 plus the limb, and a
// remainder below the divisor keeps each quotient within 32 bits.
std::uint32_t Natural::divide(std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (std::size_t i = size_; i-- > 0;) {
        const std::uint64_t current = (remainder << 32) | limbs_[i];
        const std::uint64_t quotient = current / divisor;
        limbs_[i] = static_cast<std::uint32_t>(quotient);
        remainder = current - quotient * divisor;
    }
    trim();
    return static_cast<std::uint32_t>(remainder);
}

// 32 bits for each limb below the top, plus the top limb's significant bits: two limbs with a top
// limb of 5 give 35.
std::int64_t Natural::bitLength() const
{
    if (size_ == 0)
        return 0;
    std::uint32_t top = limbs_[size_ - 1];
    auto bits = 32 * static_cast<std::int64_t>(size_ - 1);
    for (; top != 0; top >>= 1)
        ++bits;
    return bits;
}

// Since no top limb is zero, more limbs means a larger number; equal sizes are compared from the
// most significant limb down.
int compare(const Natural& x, const Natural& y)
{
    if (x.size_ != y.size_)
        return x.size_ < y.size_ ? -1 : 1;
    for (std::size_t i = x.size_; i-- > 0;) {
        if (x.limbs_[i] != y.limbs_[i])
            return x.limbs_[i] < y.limbs_[i] ? -1 : 1;
    }
    return 0;
}

} // namespace logic
