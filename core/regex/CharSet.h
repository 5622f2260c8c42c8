#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace dexaro::ecma {

// A set of code points (or code units outside Unicode mode) as sorted,
// merged, inclusive ranges, with a bitmap for Latin-1 so that the common
// case of matching needs no search.
class CharSet
{
public:
    using Range = std::pair<char32_t, char32_t>;

    CharSet() = default;
    explicit CharSet(std::vector<Range> ranges);

    void add(char32_t c) { addRange(c, c); }
    void addRange(char32_t first, char32_t last);
    void addSet(const CharSet &other);
    CharSet complemented() const; // over 0 .. 0x10FFFF
    CharSet intersected(const CharSet &other) const;
    CharSet subtracted(const CharSet &other) const;

    bool contains(char32_t c) const
    {
        if (c < 256)
            return (m_latin1[c >> 6] >> (c & 63)) & 1;
        return containsSlow(c);
    }
    bool isEmpty() const { return m_ranges.empty(); }
    const std::vector<Range> &ranges() const { return m_ranges; }

private:
    bool containsSlow(char32_t c) const;
    void normalize();

    std::vector<Range> m_ranges;
    std::array<std::uint64_t, 4> m_latin1{};
};

} // namespace dexaro::ecma
