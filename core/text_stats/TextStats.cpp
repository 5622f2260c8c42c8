/*
 * Counts lines, paragraphs, sentences, words, characters and bytes of a text and phrases a reading
 * time. The first four work on a vector of code points, so that a surrogate pair is classified as
 * one character. Characters and bytes are counted from the UTF-16 text itself, because ICU reports
 * its boundaries as code-unit offsets. Each count makes its own pass and depends on none of the
 * others.
 */
#include "core/text_stats/TextStats.h"

#include "core/text_stats/UnicodeClasses.h"

#include <unicode/ubrk.h>

#include <cmath>
#include <vector>

namespace dexaro::text_stats {
namespace {

// Code points of the text; a lone surrogate stands for itself, as in
// ECMAScript's Unicode mode.
std::vector<char32_t> codePoints(const QString &text)
{
    std::vector<char32_t> points;
    points.reserve(size_t(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            points.push_back(c);
        }
    }
    return points;
}

// An empty range is blank too, which is what makes an empty line separate paragraphs.
bool isBlank(const char32_t *begin, const char32_t *end)
{
    for (const char32_t *c = begin; c != end; ++c) {
        if (!isSpace(*c))
            return false;
    }
    return true;
}

void countLinesAndParagraphs(const std::vector<char32_t> &points, TextStats &stats)
{
    const size_t n = points.size();
    size_t lineStart = 0;
    // Starting as if after a blank line lets the first line with content open a paragraph. "a", an
    // empty line and "b" make 3 lines and 2 paragraphs.
    bool previousBlank = true;
    auto finishLine = [&](size_t end) {
        ++stats.lines;
        const bool blank = isBlank(points.data() + lineStart, points.data() + end);
        if (!blank && previousBlank)
            ++stats.paragraphs;
        previousBlank = blank;
    };
    for (size_t i = 0; i < n; ++i) {
        if (points[i] == U'\r' || points[i] == U'\n') {
            finishLine(i);
            // The LF of a CRLF is skipped so that the pair ends one line, not two.
            if (points[i] == U'\r' && i + 1 < n && points[i + 1] == U'\n')
                ++i;
            lineStart = i + 1;
        }
    }
    // The last line has no break to end it. A text that ends in a break therefore counts one more,
    // empty line: "a" and LF are 2 lines.
    finishLine(n);
}

// End of a sentence separator starting exactly at q, or 0: white space after
// ".", "!", "?" or "…", else a blank line (a line break, white space, and the
// last line break of that white space).
size_t separatorAt(const std::vector<char32_t> &points, size_t q)
{
    // Needs q to be inside the text. The result is greater than q when there is a separator, so
    // the caller's loop moves forward.
    const size_t n = points.size();
    if (q > 0 && endsSentence(points[q - 1]) && isSpace(points[q])) {
        size_t end = q;
        while (end < n && isSpace(points[end]))
            ++end;
        return end;
    }
    if (points[q] != U'\n')
        return 0;
    // 0 can stand for "none found", since a second break lies at q + 1 or later. For "a", LF,
    // space, LF, "b" and q = 1 the last break is at 3 and the result is 4; a single LF gives 0.
    size_t lastBreak = 0;
    for (size_t j = q + 1; j < n && isSpace(points[j]); ++j) {
        if (points[j] == U'\n')
            lastBreak = j;
    }
    return lastBreak ? lastBreak + 1 : 0;
}

qint64 countSentences(const std::vector<char32_t> &points)
{
    qint64 sentences = 0;
    // A piece counts only if it holds a letter or number, so "Hi! ... Ok" has three pieces but 2
    // sentences.
    auto countPiece = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (isLetterOrNumber(points[i])) {
                ++sentences;
                return;
            }
        }
    };
    size_t pieceStart = 0;
    size_t q = 0;
    while (q < points.size()) {
        if (const size_t end = separatorAt(points, q)) {
            countPiece(pieceStart, q);
            pieceStart = q = end;
        } else {
            ++q;
        }
    }
    // The text after the last separator is a piece as well.
    countPiece(pieceStart, points.size());
    return sentences;
}

// Runs of letters, digits and marks, joined by single apostrophes,
// underscores or hyphens into one word.
qint64 countWords(const std::vector<char32_t> &points)
{
    const size_t n = points.size();
    qint64 words = 0;
    size_t i = 0;
    while (i < n) {
        if (!isWordCharacter(points[i])) {
            ++i;
            continue;
        }
        ++words;
        while (i < n && isWordCharacter(points[i]))
            ++i;
        // A joiner counts only with a word character right after it: "well-known" is one word,
        // while "a--b" is two.
        while (i + 1 < n && isWordJoiner(points[i]) && isWordCharacter(points[i + 1])) {
            ++i;
            while (i < n && isWordCharacter(points[i]))
                ++i;
        }
    }
    return words;
}

bool hasNonSpace(const QString &text, qsizetype begin, qsizetype end)
{
    for (qsizetype i = begin; i < end; ++i) {
        char32_t c = text[i].unicode();
        // The low surrogate is looked for before `end` only, so the check never reads into the
        // next character.
        if (QChar::isHighSurrogate(c) && i + 1 < end && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (!isSpace(c))
            return true;
    }
    return false;
}

void countCharacters(const QString &text, TextStats &stats)
{
    // A character here is a grapheme cluster, which may span several code points. "e", a combining
    // acute accent and a space have boundaries at 0, 2 and 3: 2 characters, of which 1 is not a
    // space.
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *graphemes = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.utf16()),
                                          int32_t(text.size()), &status);
    if (U_FAILURE(status)) {
        // Without ICU's break data every code unit counts as one character.
        stats.characters = text.size();
        stats.charactersNoSpaces = text.size() - text.count(QLatin1Char(' '));
        return;
    }
    int32_t start = ubrk_first(graphemes);
    // Each boundary ends one character and starts the next, so `start` takes over the old `end`
    // before the iterator moves on.
    for (int32_t end = ubrk_next(graphemes); end != UBRK_DONE; start = end, end = ubrk_next(graphemes)) {
        ++stats.characters;
        if (hasNonSpace(text, start, end))
            ++stats.charactersNoSpaces;
    }
    ubrk_close(graphemes);
}

// Adds up the encoded size without building the UTF-8 text. U+00E9, U+20AC and U+1F600 take 2 + 3
// + 4 = 9 bytes.
qint64 utf8Length(const QString &text)
{
    qint64 bytes = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            // The pair's 4 bytes cover both surrogates, so the low one must not be counted again.
            ++i;
        } else {
            bytes += 3; // includes a lone surrogate, written as U+FFFD
        }
    }
    return bytes;
}

} // namespace

TextStats TextStats::of(const QString &text)
{
    TextStats stats;
    // An empty text must leave here, because countLinesAndParagraphs() would count its final line
    // and report 1.
    if (text.isEmpty())
        return stats;
    const std::vector<char32_t> points = codePoints(text);
    countLinesAndParagraphs(points, stats);
    stats.sentences = countSentences(points);
    stats.words = countWords(points);
    countCharacters(text, stats);
    stats.bytes = utf8Length(text);
    return stats;
}

QString readingTime(qint64 words)
{
    // Assumes 200 words a minute and rounds to the nearest minute: 299 words give "1 min" and 300
    // give "2 min". From 1 to 199 words the text is "< 1 min", while no words give "0 min".
    const double minutes = double(words) / 200.0;
    if (words >= 1 && minutes < 1)
        return QStringLiteral("< 1 min");
    return QString::number(qint64(std::round(minutes))) + QStringLiteral(" min");
}

} // namespace dexaro::text_stats
