#include "core/text_case/WordSplitter.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace dexaro {

namespace {

enum class Kind { upper, lower, caseless, digit, mark, apostrophe, separator };

Kind kindOf(char32_t c)
{
    if (c == U'\'' || c == U'\u2019')
        return Kind::apostrophe;
    switch (u_charType(UChar32(c))) {
    case U_UPPERCASE_LETTER:
    case U_TITLECASE_LETTER:
        return Kind::upper;
    case U_LOWERCASE_LETTER:
    case U_MODIFIER_LETTER:
        return Kind::lower;
    case U_OTHER_LETTER:
        return Kind::caseless;
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return Kind::digit;
    case U_NON_SPACING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_ENCLOSING_MARK:
        return Kind::mark;
    default:
        return Kind::separator;
    }
}

bool isLetter(Kind kind)
{
    return kind == Kind::upper || kind == Kind::lower || kind == Kind::caseless;
}

struct CodePoint
{
    char32_t value;
    qsizetype offset;
    Kind kind;
};

std::vector<CodePoint> codePoints(QStringView line)
{
    std::vector<CodePoint> points;
    points.reserve(size_t(line.size()));
    for (qsizetype i = 0; i < line.size();) {
        char32_t c = line[i].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i], line[i + 1]);
            width = 2;
        }
        points.push_back({c, i, kindOf(c)});
        i += width;
    }
    return points;
}

// Whether a new word starts at `current`, given the kind of the last letter
// or digit of the word so far and the kind of what follows `current`.
bool startsWord(Kind previous, Kind current, Kind next, bool unicodeBoundary)
{
    if (unicodeBoundary)
        return true;
    if ((previous == Kind::digit) != (current == Kind::digit))
        return true;
    if (current != Kind::upper)
        return false;
    if (previous == Kind::lower)
        return true;
    // The last capital of an acronym begins the next word: XMLHttp → XML Http.
    return previous == Kind::upper && next == Kind::lower;
}

} // namespace

WordSplitter::WordSplitter()
{
    UErrorCode status = U_ZERO_ERROR;
    m_words = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    if (U_FAILURE(status))
        m_words = nullptr;
}

WordSplitter::~WordSplitter()
{
    if (m_words)
        ubrk_close(m_words);
}

QStringList WordSplitter::split(QStringView line)
{
    std::vector<bool> boundary(size_t(line.size()) + 1, false);
    // In ASCII text the word boundaries all fall where a separator, a case
    // change or a digit splits anyway, so the break iterator is skipped.
    const bool ascii = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (m_words && !line.isEmpty() && !ascii) {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(m_words, reinterpret_cast<const UChar *>(line.utf16()), int32_t(line.size()), &status);
        if (U_SUCCESS(status)) {
            for (int32_t at = ubrk_first(m_words); at != UBRK_DONE; at = ubrk_next(m_words))
                boundary[size_t(at)] = true;
        }
    }

    const std::vector<CodePoint> points = codePoints(line);
    QStringList words;
    QString word;
    Kind previous = Kind::separator; // the last letter or digit of `word`
    auto finishWord = [&] {
        if (!word.isEmpty())
            words.append(word);
        word.clear();
        previous = Kind::separator;
    };
    auto nextKind = [&](size_t i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            if (points[j].kind != Kind::mark)
                return points[j].kind;
        }
        return Kind::separator;
    };

    for (size_t i = 0; i < points.size(); ++i) {
        const CodePoint &point = points[i];
        const QStringView text = line.mid(point.offset, point.value > 0xFFFF ? 2 : 1);
        switch (point.kind) {
        case Kind::separator:
            finishWord();
            continue;
        case Kind::mark:
            if (!word.isEmpty())
                word += text;
            continue;
        case Kind::apostrophe:
            // Inside a word it is dropped ("don't" → dont); elsewhere it separates.
            if (!isLetter(previous) || !isLetter(nextKind(i)))
                finishWord();
            continue;
        default:
            break;
        }
        if (!word.isEmpty() && startsWord(previous, point.kind, nextKind(i), boundary[size_t(point.offset)]))
            finishWord();
        word += text;
        previous = point.kind;
    }
    finishWord();
    return words;
}

} // namespace dexaro
