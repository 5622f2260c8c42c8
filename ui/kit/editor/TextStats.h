#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

namespace dexaro {

// Code points and UTF-8 bytes of a text read in consecutive pieces (a
// surrogate pair split between two pieces still counts once).
class UnitCounter
{
public:
    void add(QStringView piece);
    qint64 characters() const { return m_characters; }
    qint64 bytes() const { return m_bytes; }

private:
    qint64 m_characters = 0;
    qint64 m_bytes = 0;
    bool m_afterHighSurrogate = false;
};

// Statistics of one text shared by the gutter, the digit count and the
// status line. `of` caches the last four texts by identity of their data,
// so asking again for the same text costs nothing.
struct TextStats
{
    // 0, then the offset just past every line break: LF, CR or a CRLF
    // pair, as the editor's document counts them.
    QList<qint32> lineStarts;
    // Code points; a valid surrogate pair counts once.
    qint64 characters = 0;
    // Length in UTF-8; a lone surrogate counts 3 bytes.
    qint64 bytes = 0;

    qsizetype lineCount() const { return lineStarts.size(); }

    static TextStats of(const QString &text);
    static TextStats compute(const QString &text);

    // 1-based (line, column) of `offset`; the column counts code points.
    static std::pair<qsizetype, qsizetype> position(const QString &text, qsizetype offset);
    // Code points in [from, to).
    static qsizetype countCharacters(const QString &text, qsizetype from, qsizetype to);
    // Index of the line holding `offset` in `lineStarts` (0-based).
    static qsizetype lineIndexOf(const QList<qint32> &lineStarts, qsizetype offset);

    // Size of the cache, for tests.
    static constexpr int cacheSize = 4;
};

} // namespace dexaro
