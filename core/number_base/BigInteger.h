#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace dexaro {

// A signed integer of any size: sign and magnitude, the magnitude in 64-bit
// limbs, least significant first, without leading zero limbs (zero has none).
// Only what base conversion needs: multiply-add and divide by one limb.
class BigInteger
{
public:
    BigInteger() = default;
    static BigInteger fromUnsigned(std::uint64_t value);

    bool isZero() const { return m_limbs.empty(); }
    bool isNegative() const { return m_negative; }
    void setNegative(bool negative) { m_negative = negative && !isZero(); }
    const std::vector<std::uint64_t> &limbs() const { return m_limbs; }
    // Number of significant bits of the magnitude (0 for zero).
    std::uint64_t bitLength() const;
    // The magnitude when it fits in 64 bits.
    std::optional<std::uint64_t> magnitude64() const;

    // magnitude = magnitude * factor + addend
    void multiplyAdd(std::uint64_t factor, std::uint64_t addend);
    // magnitude = magnitude / divisor; returns the remainder. divisor > 0.
    std::uint64_t divideBy(std::uint64_t divisor);
    // `count` bits of the magnitude starting at bit `first` (count <= 32).
    std::uint32_t bits(std::uint64_t first, unsigned count) const;

    bool operator==(const BigInteger &other) const = default;

private:
    void trim();

    bool m_negative = false;
    std::vector<std::uint64_t> m_limbs;
};

} // namespace dexaro
