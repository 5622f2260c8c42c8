/*
 * Decides in which YAML style a string can be written so that it reads back unchanged, and
 * produces the double-quoted form. The two checks refuse on any doubt, since quoting is the
 * fallback when neither the plain nor the literal style fits. All three share one test for
 * printable characters, applied to each UTF-16 unit.
 */
#include "core/yaml/YamlStrings.h"

#include "core/yaml/YamlScalar.h"

namespace dexaro::yamlstrings {
namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// YAML's printable set, tab and line feed aside: no C0/C1 controls, DEL,
// byte order mark, non-characters or lone surrogates. NEL and the Unicode
// line separators are printable but are read as line breaks by some readers.
bool isPrintableAt(QStringView text, qsizetype i)
{
    const char16_t u = text[i].unicode();
    // Tab, line feed and carriage return fall under the first range, so callers that allow one of
    // them must test for it before calling.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFEFF || u == 0xFFFE || u == 0xFFFF || u == 0x2028 ||
        u == 0x2029)
        return false;
    // Either half of a surrogate pair passes only beside its partner, so a loop over the units
    // accepts both halves in turn.
    if (QChar::isHighSurrogate(u))
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (QChar::isLowSurrogate(u))
        return i > 0 && text[i - 1].isHighSurrogate();
    return true;
}

// Catches texts that resolve() calls strings but other readers may take for numbers, such as
// "1_000" or "12:30". The text must not be empty.
bool looksNumeric(QStringView text)
{
    const QChar first = text.front();
    if (isDigit(first))
        return true;
    return (first == u'+' || first == u'-' || first == u'.') && text.size() > 1 &&
           (isDigit(text[1]) || text[1] == u'.');
}

} // namespace

bool canBePlain(QStringView text)
{
    // An empty plain scalar would read back as null.
    if (text.isEmpty())
        return false;
    static const QString indicators = QStringLiteral("-?:,[]{}#&*!|>'\"%@`");
    if (indicators.contains(text.front()) || text.front() == u' ' || text.back() == u' ' ||
        text.back() == u':')
        return false;
    // These would start a mapping value, start a comment, end the document or act as a merge key.
    if (text.contains(u": ") || text.contains(u" #") || text.startsWith(u"...") || text == u"<<")
        return false;
    // Line feeds and tabs fail this test too, so a plain string stays on one line.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!isPrintableAt(text, i))
            return false;
    return yamlscalar::resolve(text) == yamlscalar::Kind::string && !yamlscalar::isLegacyBoolean(text) &&
           !looksNumeric(text);
}

bool canBeLiteral(QStringView text)
{
    if (!text.contains(u'\n'))
        return false;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u'\n')
        --end;
    if (end == 0)
        return false;
    // A carriage return is refused here, because a reader would turn it into a line feed.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u'\n' && text[i] != u'\t' && !isPrintableAt(text, i))
            return false;
    // A last content line of spaces only would be read as an empty line.
    const qsizetype lastLine = text.left(end).lastIndexOf(u'\n') + 1;
    return !text.mid(lastLine, end - lastLine).trimmed().isEmpty() || end - lastLine == 0;
}

QString doubleQuoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Each escaped case moves on to the next character, since tab and line breaks would fail
        // the printable test below and be escaped a second time.
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            continue;
        case '\\':
            out += QStringLiteral("\\\\");
            continue;
        case '\n':
            out += QStringLiteral("\\n");
            continue;
        case '\t':
            out += QStringLiteral("\\t");
            continue;
        case '\r':
            out += QStringLiteral("\\r");
            continue;
        default:
            break;
        }
        if (isPrintableAt(text, i))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace dexaro::yamlstrings
