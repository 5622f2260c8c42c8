/*
 * Computes caret, word and indentation positions as absolute document offsets, keeping no state.
 * Caret steps run a grapheme finder over a small window beside the position. Word moves, wordAt
 * and indentEnd sort units into classes and scan runs with skipForward and skipBackward, which
 * read in chunks and stop at a limit, here the edge of the line.
 */
#include "ui/kit/editor/view/TextMotion.h"

#include "ui/kit/editor/TextDocument.h"

#include <QTextBoundaryFinder>

namespace dexaro::motion {
namespace {

// Units looked at around a position to find a grapheme boundary.
constexpr qsizetype graphemeWindow = 64;
// Units read at a time while scanning a run of one character class.
constexpr qsizetype scanChunk = 4096;

enum class CharClass { word, space, other, lineBreak };

CharClass classOf(QChar c)
{
    if (c == u'\n' || c == u'\r')
        return CharClass::lineBreak;
    if (c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space)
        return CharClass::space;
    // Each half of a surrogate pair is classed alone; calling both word keeps them in one run, so
    // no run ends inside a pair and a chunk edge may split one.
    if (c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate())
        return CharClass::word;
    return CharClass::other;
}

// First position at or after `pos` (up to `limit`) whose character is not of `cls`.
qsizetype skipForward(const TextDocument &doc, qsizetype pos, qsizetype limit, CharClass cls)
{
    while (pos < limit) {
        const qsizetype to = std::min(limit, pos + scanChunk);
        const QString chunk = doc.slice(pos, to);
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (classOf(chunk[i]) != cls)
                return pos + i;
        }
        pos = to;
    }
    return limit;
}

// Last position at or before `pos` (down to `limit`) whose previous character is not of `cls`.
qsizetype skipBackward(const TextDocument &doc, qsizetype pos, qsizetype limit, CharClass cls)
{
    while (pos > limit) {
        const qsizetype from = std::max(limit, pos - scanChunk);
        const QString chunk = doc.slice(from, pos);
        for (qsizetype i = chunk.size(); i > 0; --i) {
            if (classOf(chunk[i - 1]) != cls)
                return from + i;
        }
        pos = from;
    }
    return limit;
}

} // namespace

qsizetype nextPosition(const TextDocument &doc, qsizetype pos)
{
    if (pos >= doc.length())
        return doc.length();
    const QString window = doc.slice(pos, pos + graphemeWindow);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(0);
    // The end of the window counts as a boundary too, so a cluster longer than 64 units is crossed
    // in several steps.
    const qsizetype next = finder.toNextBoundary();
    return pos + (next > 0 ? next : window.size());
}

qsizetype previousPosition(const TextDocument &doc, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const qsizetype from = std::max<qsizetype>(0, pos - graphemeWindow);
    const QString window = doc.slice(from, pos);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    // The window ends at pos, so the first boundary before its end is the previous caret position.
    finder.setPosition(window.size());
    const qsizetype previous = finder.toPreviousBoundary();
    return from + (previous >= 0 ? previous : 0);
}

qsizetype previousCodePoint(const TextDocument &doc, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const QChar last = doc.at(pos - 1);
    if (pos >= 2) {
        const QChar before = doc.at(pos - 2);
        // Only pairs and CRLF go as one: after "e" plus a combining accent this steps over the
        // accent alone, where previousPosition steps over both.
        if ((last.isLowSurrogate() && before.isHighSurrogate()) || (last == u'\n' && before == u'\r'))
            return pos - 2;
    }
    return pos - 1;
}

qsizetype nextWordEnd(const TextDocument &doc, qsizetype pos)
{
    const qsizetype line = doc.lineAt(pos);
    const qsizetype end = doc.lineEnd(line);
    if (pos >= end)
        return line + 1 < doc.lineCount() ? doc.lineStart(line + 1) : doc.length();
    // Spaces before the word belong to the move: in "foo  bar", offset 3 goes to 5 and then to 8,
    // while offset 0 stops at 3.
    pos = skipForward(doc, pos, end, CharClass::space);
    if (pos >= end)
        return end;
    return skipForward(doc, pos, end, classOf(doc.at(pos)));
}

qsizetype previousWordStart(const TextDocument &doc, qsizetype pos)
{
    const qsizetype line = doc.lineAt(pos);
    const qsizetype start = doc.lineStart(line);
    if (pos <= start)
        return line > 0 ? doc.lineEnd(line - 1) : 0;
    // The mirror of nextWordEnd: in "foo bar" with two trailing spaces, offset 9 goes back to 7
    // and then to 4. The class comes from the unit before pos, hence the check for the line start
    // first.
    pos = skipBackward(doc, pos, start, CharClass::space);
    if (pos <= start)
        return start;
    return skipBackward(doc, pos, start, classOf(doc.at(pos - 1)));
}

Range wordAt(const TextDocument &doc, qsizetype pos)
{
    const qsizetype line = doc.lineAt(pos);
    const qsizetype start = doc.lineStart(line);
    const qsizetype end = doc.lineEnd(line);
    if (start == end)
        return {pos, pos};
    // At a line's end, or after the last unit, the word before is meant.
    const qsizetype probe = pos >= end ? end - 1 : pos;
    const CharClass cls = classOf(doc.at(probe));
    // Both scans start at the probe, whose class is known. In "foo, bar", position 3 gives the
    // comma as 3 to 4, and position 8 probes 7 and gives 5 to 8.
    return {skipBackward(doc, probe, start, cls), skipForward(doc, probe, end, cls)};
}

qsizetype indentEnd(const TextDocument &doc, qsizetype line)
{
    // Takes a line index, not a position. Other space separators, such as a no-break space, count
    // as indentation too.
    return skipForward(doc, doc.lineStart(line), doc.lineEnd(line), CharClass::space);
}

} // namespace dexaro::motion
