/*
 * Computes line starts, code points and UTF-8 bytes of a text, and turns offsets into line and
 * column. of() answers from a small cache behind a mutex and falls back to compute(), which uses
 * UnitCounter for the character and byte counts. position() builds on of() and so profits from the
 * same cache.
 */
#include "ui/kit/editor/TextStats.h"

#include <QMutex>

#include <algorithm>

namespace dexaro {
namespace {

struct CacheEntry
{
    QString text; // keeps the data alive, so its address stays a valid identity
    TextStats stats;
};

// Compares addresses, not contents, so the check takes the same time for any length; an equal text
// in another buffer is simply computed again.
bool sameObject(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

void UnitCounter::add(QStringView piece)
{
    for (const QChar c : piece) {
        const char16_t unit = c.unicode();
        if (m_afterHighSurrogate && QChar::isLowSurrogate(unit)) {
            // The pair counts one character of four bytes: the high half
            // already counted one character of three.
            m_afterHighSurrogate = false;
            ++m_bytes;
            continue;
        }
        m_afterHighSurrogate = QChar::isHighSurrogate(unit);
        ++m_characters;
        m_bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
}

TextStats TextStats::compute(const QString &text)
{
    TextStats stats;
    stats.lineStarts.append(0);
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = data[i];
        // A CR directly before LF is passed over and the LF records the break: "a\r\nb" gives the
        // starts 0 and 3.
        if (unit == u'\n' || (unit == u'\r' && (i + 1 == size || data[i + 1] != u'\n')))
            stats.lineStarts.append(qint32(i + 1));
    }
    UnitCounter counter;
    counter.add(text);
    stats.characters = counter.characters();
    stats.bytes = counter.bytes();
    return stats;
}

TextStats TextStats::of(const QString &text)
{
    static QMutex mutex;
    static QList<CacheEntry> cache;
    {
        QMutexLocker lock(&mutex);
        for (const CacheEntry &entry : std::as_const(cache)) {
            if (sameObject(entry.text, text))
                return entry.stats;
        }
    }
    // Computed outside the lock, so a long text does not hold up other callers. The entry dropped
    // below is the oldest added, not the least used.
    TextStats stats = compute(text);
    QMutexLocker lock(&mutex);
    if (cache.size() >= cacheSize)
        cache.removeFirst();
    cache.append({text, stats});
    return stats;
}

qsizetype TextStats::lineIndexOf(const QList<qint32> &lineStarts, qsizetype offset)
{
    const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    return std::max<qsizetype>(0, (it - lineStarts.begin()) - 1);
}

std::pair<qsizetype, qsizetype> TextStats::position(const QString &text, qsizetype offset)
{
    const TextStats stats = of(text);
    const qsizetype line = lineIndexOf(stats.lineStarts, offset);
    return {line + 1, countCharacters(text, stats.lineStarts[line], offset) + 1};
}

qsizetype TextStats::countCharacters(const QString &text, qsizetype from, qsizetype to)
{
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    qsizetype count = 0;
    for (qsizetype i = from; i < to; ++i) {
        ++count;
        // A pair cut by `to` still counts as one character.
        if (text.at(i).isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

} // namespace dexaro
