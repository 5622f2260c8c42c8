/*
 * Converts text between cases by splitting each line into words, mapping the letters of each word
 * and joining the results with the separator of the target case. Lower and upper case skip the
 * splitting and map the whole text at once, so its punctuation and spacing survive. The mapping
 * functions take a direct path for ASCII and go through ICU for other text, falling back to the
 * unchanged input when ICU fails. Converting to all cases splits each line once and reuses the
 * words for each target.
 */
#include "core/text_case/CaseTools.h"

#include "core/text_case/WordSplitter.h"

#include <unicode/ucasemap.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

namespace dexaro {

namespace {

using IcuMapping = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *, UErrorCode *);

// An empty text counts as ASCII too, so toTitle deals with empty words in its ASCII branch.
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// ASCII needs no tables: the common case of identifiers, done directly.
QString mappedAscii(QStringView text, bool upper)
{
    // Leaving the buffer uninitialized is fine because ASCII mapping keeps the length: the loop
    // writes each of its text.size() units once.
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (QChar c : text) {
        char16_t u = c.unicode();
        if (upper && u >= u'a' && u <= u'z')
            u -= 32;
        else if (!upper && u >= u'A' && u <= u'Z')
            u += 32;
        *to++ = QChar(u);
    }
    return out;
}

QString mapped(QStringView text, IcuMapping mapping)
{
    if (text.isEmpty())
        return {};
    // The function pointer doubles as the direction flag: a mapping other than u_strToUpper is
    // treated as lower case here, so a third mapping would need its own ASCII path.
    if (isAscii(text))
        return mappedAscii(text, mapping == IcuMapping(u_strToUpper));
    // Full case mapping grows a text at most threefold; retry once if not.
    QString out(text.size() * 3 + 4, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            mapping(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                    reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            // On overflow ICU still reports the full length it needs, so the second attempt has
            // exactly enough room.
            out.resize(length);
            continue;
        }
        // A result that exactly fills the buffer gives only a "not terminated" warning, which
        // U_FAILURE does not count, so the retry at exact size passes.
        if (U_FAILURE(status))
            return text.toString();
        out.resize(length);
        return out;
    }
    return text.toString();
}

struct CaseMapCloser
{
    void operator()(UCaseMap *map) const { ucasemap_close(map); }
};

// One title-casing map per thread: the whole word is one title segment.
UCaseMap *titleMap()
{
    // The initializer runs once per thread. If ICU cannot open the map, the null stays for the
    // life of the thread and toTitle returns non-ASCII words unchanged.
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCaseMap *opened = ucasemap_open("", U_TITLECASE_WHOLE_STRING, &status);
        return std::unique_ptr<UCaseMap, CaseMapCloser>(U_SUCCESS(status) ? opened : nullptr);
    }();
    return map.get();
}

// The first word gets its own mapping, which is what separates camel from pascal: "foo", "bar",
// "baz" with toLower first and toTitle for the rest give "fooBarBaz". No words give an empty
// string.
QString join(const QStringList &words, QStringView separator, QString (*first)(QStringView),
             QString (*rest)(QStringView))
{
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += separator;
        out += (i == 0 ? first : rest)(words[i]);
    }
    return out;
}

QString convertWords(const QStringList &words, TextCase to)
{
    using C = CaseTools;
    switch (to) {
    case TextCase::camel:
        return join(words, {}, C::toLower, C::toTitle);
    case TextCase::pascal:
        return join(words, {}, C::toTitle, C::toTitle);
    case TextCase::snake:
        return join(words, u"_", C::toLower, C::toLower);
    case TextCase::constant:
        return join(words, u"_", C::toUpper, C::toUpper);
    case TextCase::kebab:
        return join(words, u"-", C::toLower, C::toLower);
    case TextCase::train:
        return join(words, u"-", C::toTitle, C::toTitle);
    case TextCase::dot:
        return join(words, u".", C::toLower, C::toLower);
    case TextCase::title:
        return join(words, u" ", C::toTitle, C::toTitle);
    case TextCase::sentence:
        return join(words, u" ", C::toTitle, C::toLower);
    case TextCase::lower:
    case TextCase::upper:
        break;
    }
    // Reached for lower and upper only, which the callers handle on the whole text before any
    // words are split.
    return {};
}

// Calls `convertLine` for each line and copies the line breaks between.
template <typename ConvertLine> void forEachLine(const QString &text, ConvertLine convertLine)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    // The bound is inclusive so that an empty text, or the empty line after a final break, still
    // gets its call.
    while (start <= size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        qsizetype next = end;
        // CR followed by LF is one break of two units; a lone CR or LF is one unit. In "a\r\nb"
        // the first call gets "a" and "\r\n", and the next line starts at 3.
        if (next < size)
            next += (text[next] == u'\r' && next + 1 < size && text[next + 1] == u'\n') ? 2 : 1;
        convertLine(QStringView(text).sliced(start, end - start), QStringView(text).sliced(end, next - end));
        // Stops only when the line itself reached the end. For "a\n" the first pass has next at 2
        // but end at 1, so one more pass reports the empty last line.
        if (next == size && end == size)
            break;
        start = next;
    }
}

} // namespace

QString CaseTools::toLower(QStringView text)
{
    return mapped(text, u_strToLower);
}

QString CaseTools::toUpper(QStringView text)
{
    return mapped(text, u_strToUpper);
}

QString CaseTools::toTitle(QStringView word)
{
    if (isAscii(word)) {
        QString out = mappedAscii(word, false);
        if (!out.isEmpty())
            out[0] = out[0].toUpper();
        return out;
    }
    UCaseMap *map = titleMap();
    // Only non-ASCII words get here, so what this catches in practice is a map that failed to
    // open.
    if (word.isEmpty() || !map)
        return word.toString();
    QString out(word.size() * 3 + 4, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length =
        ucasemap_toTitle(map, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                         reinterpret_cast<const UChar *>(word.utf16()), int32_t(word.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        // ICU functions return at once when handed a failed status, so it must be cleared before
        // the second call.
        status = U_ZERO_ERROR;
        length =
            ucasemap_toTitle(map, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                             reinterpret_cast<const UChar *>(word.utf16()), int32_t(word.size()), &status);
    }
    if (U_FAILURE(status))
        return word.toString();
    out.resize(length);
    return out;
}

QStringList CaseTools::words(QStringView line)
{
    WordSplitter splitter;
    return splitter.split(line);
}

QString CaseTools::convert(const QString &text, TextCase to)
{
    if (to == TextCase::lower)
        return toLower(text);
    if (to == TextCase::upper)
        return toUpper(text);
    // One splitter serves all lines, since constructing it opens an ICU break iterator.
    WordSplitter splitter;
    QString out;
    // The extra eighth leaves room for separators that were not in the source, as in "fooBar" to
    // "foo_bar"; a longer result just makes the string grow.
    out.reserve(text.size() + text.size() / 8);
    forEachLine(text, [&](QStringView line, QStringView lineBreak) {
        out += convertWords(splitter.split(line), to);
        out += lineBreak;
    });
    return out;
}

QStringList CaseTools::convertAll(const QString &text)
{
    WordSplitter splitter;
    // Gets one entry per case up front, empty for the word-based ones, so that an index into `out`
    // is also an index into textCases().
    QStringList out;
    for (const TextCaseInfo &info : textCases()) {
        if (info.value == TextCase::lower)
            out.append(toLower(text));
        else if (info.value == TextCase::upper)
            out.append(toUpper(text));
        else
            out.append(QString());
    }
    forEachLine(text, [&](QStringView line, QStringView lineBreak) {
        const QStringList words = splitter.split(line);
        for (qsizetype i = 0; i < textCases().size(); ++i) {
            const TextCase to = textCases()[i].value;
            // These two entries are already complete; appending to them would repeat the text.
            if (to == TextCase::lower || to == TextCase::upper)
                continue;
            out[i] += convertWords(words, to);
            out[i] += lineBreak;
        }
    });
    return out;
}

} // namespace dexaro
