/*
 * Arithmetic on a magnitude held as 64-bit limbs, built so that digits can be taken in and given
 * out a limb-sized chunk at a time. multiplyAdd and divideBy change the limbs in place and end in
 * trim, which keeps the top limb non-zero. bitLength and magnitude64 look only at the limb count
 * and the end limbs, so they depend on that rule.
 */
#include "core/number_base/BigInteger.h"

#include <bit>

namespace dexaro {

namespace {

using Wide = unsigned __int128;

} // namespace

BigInteger BigInteger::fromUnsigned(std::uint64_t value)
{
    BigInteger number;
    if (value)
        number.m_limbs.push_back(value);
    return number;
}

std::uint64_t BigInteger::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    // Only the top limb can be partly used: limbs {0, 5} give 64 + 3 = 67 bits.
    return (m_limbs.size() - 1) * 64 + std::uint64_t(std::bit_width(m_limbs.back()));
}

std::optional<std::uint64_t> BigInteger::magnitude64() const
{
    if (m_limbs.size() > 1)
        return std::nullopt;
    return m_limbs.empty() ? 0 : m_limbs.front();
}

void BigInteger::multiplyAdd(std::uint64_t factor, std::uint64_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint64_t &limb : m_limbs) {
        // Even the largest limb, factor and carry stay below 2^128, so the high half is a complete
        // carry.
        const Wide product = Wide(limb) * factor + carry;
        limb = std::uint64_t(product);
        carry = std::uint64_t(product >> 64);
    }
    if (carry)
        m_limbs.push_back(carry);
    // A factor of 0 can leave zero limbs at the top.
    trim();
}

std::uint64_t BigInteger::divideBy(std::uint64_t divisor)
{
    // The remainder is below the divisor, so each quotient fits in a limb
    // (a single 128-by-64 division instruction on x86-64).
    std::uint64_t remainder = 0;
    // Goes from the top limb down, since each remainder is the high half of the next dividend.
    for (size_t i = m_limbs.size(); i-- > 0;) {
#if defined(__x86_64__)
        std::uint64_t quotient;
        asm("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : [divisor] "r"(divisor), "a"(m_limbs[i]), "d"(remainder)
            : "cc");
        m_limbs[i] = quotient;
#else
        const Wide current = (Wide(remainder) << 64) | m_limbs[i];
        m_limbs[i] = std::uint64_t(current / divisor);
        remainder = std::uint64_t(current % divisor);
#endif
    }
    trim();
    return remainder;
}

std::uint32_t BigInteger::bits(std::uint64_t first, unsigned count) const
{
    const std::uint64_t limb = first / 64;
    const unsigned shift = unsigned(first % 64);
    // Bits past the top limb read as 0, so the last digit may ask for more bits than remain.
    std::uint64_t window = limb < m_limbs.size() ? m_limbs[limb] >> shift : 0;
    // A shift of 0 is left out because shifting a 64-bit value by 64 is undefined.
    if (shift != 0 && limb + 1 < m_limbs.size())
        window |= m_limbs[limb + 1] << (64 - shift);
    return count >= 32 ? std::uint32_t(window) : std::uint32_t(window & ((std::uint64_t(1) << count) - 1));
}

void BigInteger::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
    if (m_limbs.empty())
        m_negative = false;
}

} // namespace dexaro
