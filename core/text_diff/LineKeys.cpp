/*
 * Gives each distinct line of two texts a small number, so that lines equal under the diff options
 * share a number and can be compared as integers. Lines are hashed first, then an interning table
 * turns hashes into numbers, confirming each match against the text itself. Hashing and comparing
 * must treat the options alike: two equal lines with different hashes would get different numbers.
 * Hashes passed in from outside must therefore come from the same texts and options.
 */
#include "core/text_diff/LineKeys.h"

#include <QChar>

#include <cstring>

namespace dexaro {
namespace {

// Both multipliers are odd, which makes multiplying modulo 2^64 reversible, so no two states merge
// in that step.
constexpr quint64 mixA = 0x9E3779B97F4A7C15ull;
constexpr quint64 mixB = 0xff51afd7ed558ccdull;

// Folds the high bits into the low ones, because the table takes its slot from the low bits and
// its check value from the high half.
quint64 finish(quint64 h)
{
    h ^= h >> 33;
    h *= mixB;
    h ^= h >> 29;
    return h;
}

// Plain lines: eight bytes at a time.
quint64 hashPlain(QStringView text, LineBreak lineBreak)
{
    const char16_t *p = text.utf16();
    qsizetype n = text.size();
    // The shift leaves the two low bits for the line break: 5 units with a break value of 1
    // contribute 5 * 4 + 1 = 21.
    quint64 h = mixA ^ (quint64(n) << 2 | quint64(lineBreak));
    // Ten units make two blocks of four, and the last two go through the loop below one by one.
    for (; n >= 4; n -= 4, p += 4) {
        quint64 block;
        // Copied rather than read through a cast pointer, since the text need not be aligned for a
        // 64-bit read.
        std::memcpy(&block, p, sizeof block);
        h = (h ^ block) * mixB;
        // Multiplication carries only upwards; the shift brings high bits back down before the
        // next block.
        h ^= h >> 31;
    }
    for (; n > 0; --n, ++p)
        h = (h ^ *p) * mixA;
    return finish(h);
}

// The code points a line is compared by under the options: white space
// dropped, letters case-folded.
class Normalized
{
public:
    // Keeps pointers into the text and a reference to the options, so both must outlive this
    // object.
    Normalized(QStringView text, const TextDiffOptions &options)
        : m_p(text.utf16())
        , m_end(text.utf16() + text.size())
        , m_options(options)
    {}

    // The next code point, or -1 at the end.
    qint32 next()
    {
        while (m_p < m_end) {
            char32_t c = *m_p++;
            // Pairs are joined first so that the white space test and case folding see the real
            // character; an unpaired surrogate goes through as it is.
            if (QChar::isHighSurrogate(c) && m_p < m_end && QChar::isLowSurrogate(*m_p))
                c = QChar::surrogateToUcs4(char16_t(c), *m_p++);
            if (m_options.ignoreWhitespace && QChar::isSpace(c))
                continue;
            // Folding maps one code point to one, so "ß" and "ss" stay different. Code points fit
            // in a positive qint32, which leaves -1 free for the end.
            return qint32(m_options.ignoreCase ? QChar::toCaseFolded(c) : c);
        }
        return -1;
    }

private:
    const char16_t *m_p;
    const char16_t *m_end;
    const TextDiffOptions &m_options;
};

// Both the hashes and the comparison use this, so lines that differ only in their break agree in
// both when line endings are ignored.
LineBreak breakKey(LineBreak lineBreak, const TextDiffOptions &options)
{
    return options.ignoreLineEndings ? LineBreak::none : lineBreak;
}

quint64 hashNormalized(QStringView text, LineBreak lineBreak, const TextDiffOptions &options)
{
    // Unlike hashPlain this leaves out the length, as the raw length may differ between lines that
    // normalize alike.
    quint64 h = mixA ^ quint64(breakKey(lineBreak, options));
    Normalized units(text, options);
    for (qint32 c = units.next(); c >= 0; c = units.next())
        h = (h ^ quint64(c)) * mixB, h ^= h >> 29;
    return finish(h);
}

bool sameNormalized(QStringView a, QStringView b, const TextDiffOptions &options)
{
    Normalized x(a, options);
    Normalized y(b, options);
    for (;;) {
        const qint32 c = x.next();
        // Both texts advance in step, so a text that ends first yields -1 against a code point and
        // differs. Equal values below zero mean both ended together.
        if (c != y.next())
            return false;
        if (c < 0)
            return true;
    }
}

// Open addressing from a line's hash to its number; a hit is confirmed by
// comparing with the first line that got the number. Slots are eight bytes
// and the table grows with the number of distinct lines, since filling
// fresh memory is much of what a large comparison costs.
class Interner
{
public:
    Interner(const TextLines *texts[2], const TextDiffOptions &options)
        : m_options(options)
    {
        for (int side = 0; side < 2; ++side)
            m_texts[side] = texts[side];
        // The size must stay a power of two, because `hash & m_mask` stands in for a modulo: 1024
        // slots give the mask 1023.
        m_slots.assign(1024, Slot{});
        m_mask = m_slots.size() - 1;
    }

    // A slot is a cache miss; asking for it a few lines ahead hides that.
    void prefetch(quint64 hash) const { __builtin_prefetch(&m_slots[hash & m_mask]); }

    // Numbers run from 0 in order of first appearance across both sides: left lines a, b, a get 0,
    // 1, 0, and right lines b, c then get 1, 2.
    int key(int side, qsizetype line, quint64 hash)
    {
        const TextLines &lines = *m_texts[side];
        const QStringView content = lines.content(line);
        const LineBreak lineBreak = lines.lineBreak(line);
        const quint32 check = quint32(hash >> 32);
        // Probing wraps around and ends at an empty slot at the latest, which exists because the
        // table is kept at most half full.
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (slot.key < 0) {
                slot = {check, int(m_first.size())};
                m_first.push_back({hash, line, side});
                // With 1024 slots the 513th distinct line triggers growth, as 1026 exceeds 1024.
                if (m_first.size() * 2 > m_slots.size())
                    grow();
                // Not read from `slot`, because grow() replaces the slots and leaves that
                // reference dangling.
                return int(m_first.size()) - 1;
            }
            // The cheap check rules out most other lines before their text is touched; the full
            // comparison keeps colliding hashes apart.
            if (slot.check == check && same(m_first[std::size_t(slot.key)], content, lineBreak))
                return slot.key;
        }
    }

    std::size_t keyCount() const { return m_first.size(); }

private:
    // Line endings are not part of this, since breakKey covers them on both paths.
    // LineKeys::hashes chooses its hash by the same condition.
    bool normalizes() const { return m_options.ignoreWhitespace || m_options.ignoreCase; }

    struct Slot
    {
        quint32 check = 0; // the hash's high half
        qint32 key = -1;
    };
    // The first line that got a key, at the index of that key. Its hash is kept so that growing
    // needs no rehashing of text.
    struct LineRef
    {
        quint64 hash;
        qsizetype line;
        int side;
    };

    void grow()
    {
        m_slots.assign(m_slots.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        for (std::size_t key = 0; key < m_first.size(); ++key) {
            const quint64 hash = m_first[key].hash;
            std::size_t i = hash & m_mask;
            // The stored lines are known to be distinct, so the first empty slot will do and no
            // text is compared.
            while (m_slots[i].key >= 0)
                i = (i + 1) & m_mask;
            m_slots[i] = {quint32(hash >> 32), qint32(key)};
        }
    }

    bool same(const LineRef &first, QStringView content, LineBreak lineBreak) const
    {
        const TextLines &lines = *m_texts[first.side];
        if (breakKey(lines.lineBreak(first.line), m_options) != breakKey(lineBreak, m_options))
            return false;
        const QStringView other = lines.content(first.line);
        if (!normalizes())
            return other == content;
        return sameNormalized(other, content, m_options);
    }

    const TextLines *m_texts[2];
    const TextDiffOptions &m_options;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::vector<LineRef> m_first;
};

} // namespace

std::vector<quint64> LineKeys::hashes(const TextLines &lines, const TextDiffOptions &options)
{
    std::vector<quint64> hashes(std::size_t(lines.count()));
    const bool normalizes = options.ignoreWhitespace || options.ignoreCase;
    for (qsizetype i = 0; i < lines.count(); ++i) {
        const QStringView content = lines.content(i);
        const LineBreak lineBreak = lines.lineBreak(i);
        hashes[std::size_t(i)] = normalizes ? hashNormalized(content, lineBreak, options)
                                            : hashPlain(content, breakKey(lineBreak, options));
    }
    return hashes;
}

LineKeys LineKeys::of(const TextLines &left, const std::vector<quint64> &leftHashes, const TextLines &right,
                      const std::vector<quint64> &rightHashes, const TextDiffOptions &options)
{
    const TextLines *texts[2] = {&left, &right};
    const std::vector<quint64> *hashes[2] = {&leftHashes, &rightHashes};
    Interner interner(texts, options);
    LineKeys keys;
    std::vector<int> *sides[2] = {&keys.left, &keys.right};
    constexpr std::size_t ahead = 8;
    for (int side = 0; side < 2; ++side) {
        const std::vector<quint64> &sideHashes = *hashes[side];
        std::vector<int> &sideKeys = *sides[side];
        sideKeys.resize(sideHashes.size());
        for (std::size_t i = 0; i < sideHashes.size(); ++i) {
            // Only a hint: if the table grows before that line's turn, the lookup is slower but
            // still correct.
            if (i + ahead < sideHashes.size())
                interner.prefetch(sideHashes[i + ahead]);
            sideKeys[i] = interner.key(side, qsizetype(i), sideHashes[i]);
        }
    }
    // Both counts cover the keys of both sides, so a line missing on one side has 0 there. Left a,
    // b, a and right b, c give 2, 1, 0 and 0, 1, 1.
    keys.leftCounts.assign(interner.keyCount(), 0);
    keys.rightCounts.assign(interner.keyCount(), 0);
    for (int key : keys.left)
        ++keys.leftCounts[std::size_t(key)];
    for (int key : keys.right)
        ++keys.rightCounts[std::size_t(key)];
    return keys;
}

LineKeys LineKeys::of(const TextLines &left, const TextLines &right, const TextDiffOptions &options)
{
    return of(left, hashes(left, options), right, hashes(right, options), options);
}

} // namespace dexaro
