/*
 * Converts between characters and HTML references, with one table of names serving both
 * directions. Decoding jumps from one "&" to the next and looks names up by binary search, while
 * numeric references are parsed digit by digit. Encoding walks the UTF-16 units and uses a reverse
 * map, from code point to name, built from the same table on the first call. Input that forms no
 * reference is copied through rather than reported as an error.
 */
#include "core/html/HtmlEntities.h"

#include "core/html/HtmlEntityTable.h"

#include <QHash>

#include <algorithm>
#include <string_view>

namespace dexaro {

namespace {

constexpr qsizetype longestName = 32; // "CounterClockwiseContourIntegral;"

// What HTML reads a numeric reference of 0x80–0x9F as (windows-1252);
// 0 where the number is kept as it is.
constexpr char16_t c1Replacements[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool isAsciiAlphanumeric(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Valid only for characters that passed isHexDigit(). Setting bit 0x20 folds upper case into
// lower: 'F' (0x46) becomes 'f' (0x66), which gives 15.
int hexValue(char16_t c)
{
    if (c <= u'9')
        return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

void appendCodePoint(QString &out, char32_t c)
{
    // QString holds UTF-16, so a code point above U+FFFF takes two units: U+1F600 is stored as
    // D83D DE00.
    if (c > 0xFFFF) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

const HtmlEntity *findName(std::string_view name)
{
    // The binary search depends on the table's byte order. It yields the first name not less than
    // the key, which may be a different name, hence the equality test before returning it.
    const std::span<const HtmlEntity> table = htmlEntityTable();
    const auto it = std::lower_bound(
        table.begin(), table.end(), name,
        [](const HtmlEntity &entity, std::string_view key) { return std::string_view(entity.name) < key; });
    return it != table.end() && std::string_view(it->name) == name ? &*it : nullptr;
}

// The longest name at `at` (just after "&"), or nothing; `length` gets the
// number of characters it takes.
const HtmlEntity *longestNameAt(QStringView text, qsizetype at, qsizetype &length)
{
    char name[longestName + 1];
    qsizetype size = 0;
    // Only ASCII letters and digits are copied, so narrowing each one to char loses nothing.
    while (size < longestName && at + size < text.size() && isAsciiAlphanumeric(text[at + size].unicode())) {
        name[size] = char(text[at + size].unicode());
        ++size;
    }
    // A ";" is taken only while there is room, so a name never grows beyond longestName.
    if (size < longestName && at + size < text.size() && text[at + size] == u';')
        name[size++] = ';';
    // Tries the longest candidate first and drops one character at a time. For "notit;" the
    // lookups are "notit;", "notit", "noti" and then "not", which matches with length 3, so "it;"
    // remains ordinary text.
    for (; size > 0; --size) {
        if (const HtmlEntity *entity = findName(std::string_view(name, size_t(size)))) {
            length = size;
            return entity;
        }
    }
    return nullptr;
}

// Decodes "&#..." at `at` (the "#"); returns the characters taken, or 0
// when no digits follow (then the text stays as written).
qsizetype decodeNumeric(QStringView text, qsizetype at, QString &out)
{
    qsizetype i = at + 1;
    const bool hex = i < text.size() && (text[i] == u'x' || text[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    char32_t value = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (hex && isHexDigit(c))
            digit = hexValue(c);
        else if (!hex && c >= u'0' && c <= u'9')
            digit = c - u'0';
        else
            break;
        // Once the value passes 0x10FFFF it is no longer updated, so a long run of digits cannot
        // wrap round to a valid number. The largest value multiplied here is 0x10FFFF, and 16
        // times that still fits in 32 bits. The remaining digits are still consumed as part of the
        // reference.
        if (!tooLarge) {
            value = value * (hex ? 16 : 10) + char32_t(digit);
            tooLarge = value > 0x10FFFF;
        }
    }
    // Nothing has been written to `out` yet, so the caller can restore the "&" itself. "&#;" and
    // "&#x;" both end here.
    if (i == digitsStart)
        return 0;
    // The final ";" is optional, but is consumed when present.
    if (i < text.size() && text[i] == u';')
        ++i;
    // "&#128;" gives 0x80, whose table entry at index 0 is 0x20AC, the euro sign. 0x81 has a 0
    // entry and is kept.
    if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        value = 0xFFFD;
    else if (value >= 0x80 && value <= 0x9F && c1Replacements[value - 0x80])
        value = c1Replacements[value - 0x80];
    appendCodePoint(out, value);
    // The count includes the "#" and any "x" and ";": "#65;" returns 4.
    return i - at;
}

// The reference a character is encoded as (without the scope's test).
QHash<char32_t, QString> shortestNames()
{
    QHash<char32_t, QString> names;
    for (const HtmlEntity &entity : htmlEntityTable()) {
        const std::string_view name(entity.name);
        // The map is keyed by a single code point, so names standing for two are left out. Names
        // without the final ";" are skipped because they could run into the text that follows.
        if (entity.second != 0 || !name.ends_with(';'))
            continue;
        const QString candidate = QString::fromLatin1(name.data(), qsizetype(name.size()));
        auto it = names.find(entity.first);
        if (it == names.end())
            names.insert(entity.first, candidate);
        else if (candidate.size() < it->size() ||
                 (candidate.size() == it->size() && candidate.compare(*it, Qt::CaseSensitive) > 0))
            *it = candidate; // equal lengths: prefer lower case ("amp" over "AMP")
    }
    return names;
}

} // namespace

QString HtmlEntities::encode(QStringView text, EncodeScope scope)
{
    // Built once and then shared by later calls; the language makes this initialisation safe
    // between threads.
    static const QHash<char32_t, QString> names = shortestNames();
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'&':
            out += QStringLiteral("&amp;");
            continue;
        case u'<':
            out += QStringLiteral("&lt;");
            continue;
        case u'>':
            out += QStringLiteral("&gt;");
            continue;
        case u'"':
            out += QStringLiteral("&quot;");
            continue;
        case u'\'':
            out += QStringLiteral("&#39;");
            continue;
        default:
            break;
        }
        // A reference to a C1 control would read back as a windows-1252
        // character, so those stay as they are.
        if (scope == EncodeScope::special || c < 0xA0) {
            out += QChar(c);
            continue;
        }
        char32_t point = c;
        // A surrogate pair is joined into one code point, and the extra step of `i` keeps its
        // second half from being encoded again as a lone surrogate.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            point = 0xFFFD;
        }
        // Stored names already end in ";", so only the "&" is added.
        const auto name = names.constFind(point);
        if (name != names.constEnd())
            out += u'&' + *name;
        else
            out += QStringLiteral("&#x%1;").arg(QString::number(uint(point), 16).toUpper());
    }
    return out;
}

QString HtmlEntities::decode(QStringView text)
{
    // Decoded characters go straight to the output and are never scanned again, so "&amp;lt;"
    // becomes "&lt;" and not "<".
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += text.sliced(i);
            break;
        }
        out += text.sliced(i, amp - i);
        // Moving past the "&" first guarantees progress even when no reference follows.
        i = amp + 1;
        if (i < text.size() && text[i] == u'#') {
            const qsizetype taken = decodeNumeric(text, i, out);
            // When nothing was decoded, only the "&" is put back. `i` still points at the "#",
            // which the next round copies as ordinary text.
            out += taken ? QStringView() : QStringView(u"&");
            i += taken;
            continue;
        }
        qsizetype length = 0;
        if (const HtmlEntity *entity = longestNameAt(text, i, length)) {
            // A name may stand for two code points, which are appended in table order; a zero
            // second one means there is none.
            appendCodePoint(out, entity->first);
            if (entity->second)
                appendCodePoint(out, entity->second);
            i += length;
        } else {
            out += u'&';
        }
    }
    return out;
}

} // namespace dexaro
