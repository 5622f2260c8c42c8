/*
 * Set operations on code points, kept as sorted, merged ranges. Each change ends in normalize,
 * which restores the order and rebuilds the Latin-1 bitmap; containsSlow and complemented depend
 * on that order. Intersection and subtraction are built from complement and union.
 */
#include "core/regex/CharSet.h"

#include <algorithm>

namespace dexaro::ecma {

namespace {
constexpr char32_t maxCodePoint = 0x10FFFF;
}

CharSet::CharSet(std::vector<Range> ranges)
    : m_ranges(std::move(ranges))
{
    normalize();
}

void CharSet::addRange(char32_t first, char32_t last)
{
    if (first > last)
        return;
    m_ranges.emplace_back(first, last);
    normalize();
}

void CharSet::addSet(const CharSet &other)
{
    m_ranges.insert(m_ranges.end(), other.m_ranges.begin(), other.m_ranges.end());
    normalize();
}

CharSet CharSet::complemented() const
{
    std::vector<Range> result;
    char32_t next = 0;
    for (const Range &r : m_ranges) {
        if (r.first > next)
            result.emplace_back(next, r.first - 1);
        // Next is the first code point not yet dealt with, so the gap before each range becomes a
        // range: {b-d} gives 0 to a and e to 0x10FFFF.
        next = r.second + 1;
    }
    if (next <= maxCodePoint)
        result.emplace_back(next, maxCodePoint);
    return CharSet(std::move(result));
}

CharSet CharSet::intersected(const CharSet &other) const
{
    // What is in both sets is what lies outside neither: the complement of the two complements'
    // union.
    CharSet outside = complemented();
    outside.addSet(other.complemented());
    return outside.complemented();
}

CharSet CharSet::subtracted(const CharSet &other) const
{
    return intersected(other.complemented());
}

bool CharSet::containsSlow(char32_t c) const
{
    // Finds the first range starting after c; only the range before it can hold c.
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), c,
                               [](char32_t value, const Range &r) { return value < r.first; });
    if (it == m_ranges.begin())
        return false;
    --it;
    return c <= it->second;
}

void CharSet::normalize()
{
    std::sort(m_ranges.begin(), m_ranges.end());
    std::vector<Range> merged;
    merged.reserve(m_ranges.size());
    for (const Range &r : m_ranges) {
        // The + 1 also joins ranges that merely touch: a-c and d-f become a-f.
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    m_ranges = std::move(merged);
    m_latin1.fill(0);
    for (const Range &r : m_ranges) {
        // The ranges are sorted, so none after this one reaches Latin-1.
        if (r.first > 255)
            break;
        for (char32_t c = r.first; c <= std::min<char32_t>(r.second, 255); ++c)
            m_latin1[c >> 6] |= std::uint64_t(1) << (c & 63);
    }
}

} // namespace dexaro::ecma
