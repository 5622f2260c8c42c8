/*
 * Reads and writes the lines of checksum lists and reads a checksum pasted by a user.
 * ChecksumLine::parse() strips the line ending and the escape marker, then tries the untagged form
 * and falls back to the tagged one. PublishedChecksum::parse() first takes its text as bare
 * hexadecimal and only then as a checksum line. Input that fits no form yields an empty optional,
 * not an exception.
 */
#include "core/hash_tools/ChecksumLine.h"

#include <algorithm>

namespace dexaro {
namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isHex(QByteArrayView text)
{
    // Two digits make a byte, so an odd count is refused, and so is empty text, which all_of alone
    // would accept.
    return !text.isEmpty() && text.size() % 2 == 0 && std::all_of(text.begin(), text.end(), isHexDigit);
}

// The digest lengths of the algorithms we know, so "abc  x" is refused.
bool isKnownLength(qsizetype hexLength)
{
    for (const HashAlgorithm &algorithm : HashAlgorithm::all()) {
        if (algorithm.hexLength() == hexLength)
            return true;
    }
    return false;
}

std::optional<QByteArray> unescape(QByteArrayView name)
{
    QByteArray result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != '\\') {
            result.append(name[i]);
            continue;
        }
        // Steps on to the character after the backslash. A backslash at the very end has none,
        // which makes the name invalid.
        if (++i == name.size())
            return std::nullopt;
        switch (name[i]) {
        case '\\':
            result.append('\\');
            break;
        case 'n':
            result.append('\n');
            break;
        case 'r':
            result.append('\r');
            break;
        default:
            return std::nullopt;
        }
    }
    return result;
}

bool needsEscape(const QByteArray &name)
{
    return name.contains('\\') || name.contains('\n') || name.contains('\r');
}

QByteArray escaped(const QByteArray &name)
{
    QByteArray result = name;
    // Backslashes must be doubled first. Done last, that step would also double the ones just
    // added for line breaks, and unescape() would no longer give back the name.
    result.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r");
    return result;
}

std::optional<ChecksumLine> parseTagged(QByteArrayView line, bool escapedName)
{
    // "<TAG> (<name>) = <hex>": the name may hold " (" and ") = " itself,
    // so the tag ends at the first " (" and the hex starts after the last ") = ".
    const qsizetype open = line.indexOf(QByteArrayView(" ("));
    const qsizetype close = line.lastIndexOf(QByteArrayView(") = "));
    // An open of 0 would mean an empty tag. The second test refuses a missing or too early ") = ",
    // which would give the name a negative length.
    if (open <= 0 || close < open + 2)
        return std::nullopt;
    const auto algorithm = HashAlgorithm::find(QString::fromLatin1(line.first(open)));
    const QByteArrayView hex = line.sliced(close + 4);
    if (!algorithm || !isHex(hex) || hex.size() != algorithm->hexLength())
        return std::nullopt;
    // In "MD5 (a) = ..." open is 3 and close is 6, so the name is the one byte at 5 and the hex
    // starts at 10.
    QByteArrayView rawName = line.sliced(open + 2, close - open - 2);
    const auto name = escapedName ? unescape(rawName) : std::optional<QByteArray>(rawName.toByteArray());
    if (!name || name->isEmpty())
        return std::nullopt;
    // The tagged form has no mode character; such lines are reported as binary.
    return ChecksumLine{QString::fromLatin1(hex).toLower(), *name, true, algorithm};
}

std::optional<ChecksumLine> parseUntagged(QByteArrayView line, bool escapedName)
{
    // "<hex>" then one blank, then ' ' (text) or '*' (binary), then the name.
    const qsizetype end = line.indexOf(' ');
    // Makes sure that the mode character at end + 1 exists. A line that stops right after it still
    // passes here and is refused below for its empty name.
    if (end <= 0 || end + 2 > line.size())
        return std::nullopt;
    const QByteArrayView hex = line.first(end);
    if (!isHex(hex) || !isKnownLength(hex.size()))
        return std::nullopt;
    const char mode = line[end + 1];
    if (mode != ' ' && mode != '*')
        return std::nullopt;
    const QByteArrayView rawName = line.sliced(end + 2);
    const auto name = escapedName ? unescape(rawName) : std::optional<QByteArray>(rawName.toByteArray());
    if (!name || name->isEmpty())
        return std::nullopt;
    // The algorithm stays open because the length can't settle it: SHA-256 and SHA3-256 both have
    // 64 digits.
    return ChecksumLine{QString::fromLatin1(hex).toLower(), *name, mode == '*', std::nullopt};
}

} // namespace

bool ChecksumLine::isIgnorable(QByteArrayView line)
{
    // The '#' counts only as the very first byte, while a line of nothing but white space, such as
    // a lone CR, counts as empty.
    return line.trimmed().isEmpty() || line.startsWith('#');
}

std::optional<ChecksumLine> ChecksumLine::parse(QByteArrayView line)
{
    // Lists written on Windows end their lines with CR LF.
    if (line.endsWith('\r'))
        line.chop(1);
    // The marker stands before the hex or the tag, so it has to go before the first character is
    // examined. Both parsers are told about it, since a backslash in an unmarked name is an
    // ordinary byte.
    const bool escapedName = line.startsWith('\\');
    if (escapedName)
        line = line.sliced(1);
    if (line.isEmpty())
        return std::nullopt;
    if (isHexDigit(line[0])) {
        if (auto untagged = parseUntagged(line, escapedName))
            return untagged;
    }
    // A tag may start with a hex digit too ("BLAKE2b" does not, but be safe).
    return parseTagged(line, escapedName);
}

QByteArray ChecksumLine::format(const QString &hex, const QByteArray &name, bool binary)
{
    // The leading backslash and the escaped name go together: parse() undoes the escapes only when
    // it sees that marker. Names without special bytes are written unchanged.
    const bool escape = needsEscape(name);
    return (escape ? QByteArray("\\") : QByteArray()) + hex.toLatin1() + (binary ? " *" : "  ") +
           (escape ? escaped(name) : name);
}

QByteArray ChecksumLine::formatTagged(const HashAlgorithm &algorithm, const QString &hex,
                                      const QByteArray &name)
{
    const bool escape = needsEscape(name);
    return (escape ? QByteArray("\\") : QByteArray()) + algorithm.tag.toLatin1() + " (" +
           (escape ? escaped(name) : name) + ") = " + hex.toLatin1();
}

std::optional<PublishedChecksum> PublishedChecksum::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString digits = trimmed;
    // The prefix is dropped only for the bare form: "0xABCD" becomes "abcd", while the line parser
    // below gets the text with its prefix.
    if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits.remove(0, 2);
    const QByteArray latin = digits.toUtf8();
    // Any even number of digits is accepted here, not just a known digest length, so a caller has
    // to compare lengths itself.
    if (isHex(latin))
        return PublishedChecksum{digits.toLower(), std::nullopt};
    // Only the first line counts when a whole list was pasted.
    const auto line = ChecksumLine::parse(trimmed.section(u'\n', 0, 0).toUtf8());
    if (!line)
        return std::nullopt;
    return PublishedChecksum{line->hex, line->algorithm};
}

} // namespace dexaro
