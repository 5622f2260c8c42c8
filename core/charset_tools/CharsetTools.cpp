/*
 * Breaks a text into characters and describes them for display, and reports which line endings it
 * uses. inspect walks the UTF-16 units, joins surrogate pairs and stores each character with its
 * offset and kind; summarize then counts that list without going back to the text. lineEndings
 * works on the text alone and needs neither of them.
 */
#include "core/charset_tools/CharsetTools.h"

namespace dexaro {

namespace {

QString fromCodePoint(char32_t c)
{
    // QString::fromUcs4 would drop a leading U+FEFF as a byte order mark.
    return QStringView(QChar::fromUcs4(c)).toString();
}

int utf8Length(char32_t c)
{
    // A lone surrogate counts as 3 bytes, which is also the length of the U+FFFD that utf8Hex
    // shows in its place, so the two agree.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

} // namespace

QString CharInfo::notation() const
{
    // Four is the least width: 9 becomes U+0009, while 0x1F600 keeps its five digits.
    return QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
}

QString CharInfo::utf8Hex() const
{
    const char32_t c = kind == CharKind::surrogate ? char32_t(0xFFFD) : codePoint;
    const QByteArray bytes = fromCodePoint(c).toUtf8();
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QString CharInfo::display() const
{
    // Tab, line feed, carriage return and space are all of kind ascii, so they need their own
    // signs here, before the kind is looked at.
    switch (codePoint) {
    case 0x09:
        return QStringLiteral("\u21E5");
    case 0x0A:
        return QStringLiteral("\u21B5");
    case 0x0D:
        return QStringLiteral("\u240D");
    case 0x20:
        return QStringLiteral("\u2420");
    default:
        break;
    }
    switch (kind) {
    case CharKind::surrogate:
        return QStringLiteral("\uFFFD");
    case CharKind::control:
    case CharKind::invisible:
    case CharKind::bidi:
        return QStringLiteral("\u25CC");
    case CharKind::space:
        return QStringLiteral("\u2423");
    case CharKind::combining:
        // The dotted circle gives the mark a base to sit on; alone it would attach to whatever
        // stands before it.
        return QStringLiteral("\u25CC") + fromCodePoint(codePoint);
    default:
        return fromCodePoint(codePoint);
    }
}

qsizetype CharSummary::unusual() const
{
    qsizetype total = 0;
    for (const auto &[kind, count] : byKind) {
        if (charKinds::isUnusual(kind))
            total += count;
    }
    return total;
}

QList<CharInfo> CharsetTools::inspect(const QString &text)
{
    QList<CharInfo> chars;
    chars.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = text[i].unicode();
        char32_t codePoint = unit;
        qsizetype step = 1;
        // Only a high surrogate directly followed by a low one makes a pair. Otherwise the unit
        // stays as it is and is classified as a lone surrogate. For "a", U+1F600, "b" the offsets
        // are 0, 1 and 3.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            step = 2;
        }
        chars.append({qint32(i), codePoint, charKinds::classify(codePoint)});
        i += step;
    }
    // The room reserved was one entry per UTF-16 unit, more than needed when there are pairs.
    chars.squeeze();
    return chars;
}

CharSummary CharsetTools::summarize(const QList<CharInfo> &chars)
{
    CharSummary summary;
    summary.count = chars.size();
    // Indexed by the value of the kind, so charKindCount must match the number of kinds in the
    // enum; a kind past it would write outside the array.
    qsizetype counts[charKindCount] = {};
    QList<CharKind> order;
    for (const CharInfo &info : chars) {
        summary.utf8Bytes += utf8Length(info.codePoint);
        if (info.codePoint > 0x7F)
            ++summary.nonAscii;
        // The count is still 0 the first time a kind is met, which is what records the order of
        // first occurrence.
        if (counts[int(info.kind)]++ == 0)
            order.append(info.kind);
    }
    for (const CharKind kind : order)
        summary.byKind.append({kind, counts[int(kind)]});
    return summary;
}

QString CharsetTools::lineEndings(QStringView text)
{
    qsizetype lf = 0, crlf = 0, cr = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            ++lf;
        } else if (c == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n') {
                ++crlf;
                // Skips the line feed of the pair so it isn't counted again as LF. "a\r\nb\n"
                // gives "mixed (1 LF, 1 CRLF)"; the order in the result is fixed, whichever came
                // first.
                ++i;
            } else {
                ++cr;
            }
        }
    }
    QList<QPair<qsizetype, QString>> found;
    if (lf)
        found.append({lf, QStringLiteral("LF")});
    if (crlf)
        found.append({crlf, QStringLiteral("CRLF")});
    if (cr)
        found.append({cr, QStringLiteral("CR")});
    if (found.isEmpty())
        return QStringLiteral("none");
    if (found.size() == 1)
        return found.first().second;
    QStringList entries;
    for (const auto &[count, name] : found)
        entries.append(QStringLiteral("%1 %2").arg(count).arg(name));
    return QStringLiteral("mixed (%1)").arg(entries.join(QStringLiteral(", ")));
}

} // namespace dexaro
