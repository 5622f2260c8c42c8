/*
 * Decides whether a trimmed text has the shape of one particular format, with one independent test
 * per format. Most tests start with a regular expression, and several then confirm the guess with
 * a real parser or decoder, so that text which merely resembles the format is turned down.
 * Exceptions from the parsers are caught here and mean "no". The tests share no changing state,
 * and they can overlap, so a caller has to choose the order in which it asks them.
 */
#include "core/clip_detect/TextShapes.h"

#include "core/cron/CronSchedule.h"
#include "core/encoding/Base64Tools.h"
#include "core/json/JsonTools.h"
#include "core/regex/EcmaRegex.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace dexaro::clipboardkind::shapes {
namespace {

// The pattern must bring its own ^ and $: this asks only for a match somewhere, so an unanchored
// pattern would accept text that contains the shape in the middle.
bool matchesWhole(const QString &text, const QRegularExpression &pattern)
{
    return pattern.match(text).hasMatch();
}

bool parsesAsJson(const QString &text)
{
    try {
        JsonTools::parse(text);
        return true;
    } catch (...) {
        return false;
    }
}

// A cheap look at both ends before the parser runs. It also keeps out bare JSON values: 42 or
// "abc" would parse, but say little about what was copied.
bool startsLikeJsonContainer(const QString &text)
{
    return (text.startsWith(u'{') && text.endsWith(u'}')) || (text.startsWith(u'[') && text.endsWith(u']'));
}

QStringList contentLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        // Blank lines are dropped, but the others are kept with their indentation, because isYaml
        // looks at leading spaces to recognise continuation lines.
        if (!trimmed.isEmpty())
            lines.append(line);
    }
    return lines;
}

} // namespace

bool isJwt(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^eyJ[A-Za-z0-9_-]*\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]*$"));
    // The third part may be empty, as in an unsigned token, but both dots must be there.
    if (!matchesWhole(text, shape))
        return false;
    // The decoder reads both alphabets and needs no padding.
    const auto header = Base64Tools::decode(text.section(u'.', 0, 0));
    if (!header)
        return false;
    // fromJson gives a null document when parsing fails, and isObject is false for that, so bad
    // JSON needs no check of its own.
    const QJsonDocument document = QJsonDocument::fromJson(*header);
    return document.isObject() && document.object().contains(QStringLiteral("alg"));
}

bool isJson(const QString &text)
{
    return startsLikeJsonContainer(text) && parsesAsJson(text);
}

bool isJsonWithComments(const QString &text)
{
    // A leading slash is let through because such a text may open with a comment before its first
    // bracket. Unlike isJson, the end is not checked, since a comment may follow the last bracket.
    if (!text.startsWith(u'{') && !text.startsWith(u'[') && !text.startsWith(u'/'))
        return false;
    try {
        const JsonValuePtr root = JsonTools::parse(text, JsonDialect::comments);
        // Plain JSON is offered as such; only a container counts.
        return (root->isObject() || root->isArray()) && !parsesAsJson(text);
    } catch (...) {
        return false;
    }
}

bool isYaml(const QString &text)
{
    // Mappings and sequences in block style: most lines must be a key with
    // a colon, a list item, a comment, or an indented continuation, and at
    // least two must be keys.
    static const QRegularExpression key(
        QStringLiteral("^\\s*(- )?[\"']?[A-Za-z_][\\w .\"'-]*[\"']?:(\\s|$)"));
    // Items count as fitting lines but not as keys, unless they hold a key themselves: "- name: x"
    // matches the key pattern first.
    static const QRegularExpression item(QStringLiteral("^\\s*- \\S"));
    static const QRegularExpression marker(QStringLiteral("^(---|\\.\\.\\.)(\\s|$)"));
    const QStringList lines = contentLines(text);
    // One line is never enough, however much it looks like a key.
    if (lines.size() < 2)
        return false;
    // Nine in ten content lines must fit. Of 10 lines, 9 are enough (90 against 90); of 5 lines
    // all must fit, because 4 give 40 against 45.
    int keys = 0;
    int fitting = 0;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (matchesWhole(line, key)) {
            ++keys;
            // Once a line has fitted, later lines that start with a space count as its
            // continuation. An indented line at the very start gets no such credit.
            ++fitting;
        } else if (matchesWhole(line, item) || matchesWhole(trimmed, marker) || trimmed.startsWith(u'#') ||
                   (line.startsWith(u' ') && fitting > 0)) {
            ++fitting;
        }
    }
    // "Note: this" in prose has a key shape too; headings and paragraphs do not fit.
    return keys >= 2 && fitting * 10 >= lines.size() * 9;
}

bool isXml(const QString &text)
{
    static const QRegularExpression open(QStringLiteral("^<(\\?xml\\b|!DOCTYPE\\b|[A-Za-z_][\\w.:-]*)"));
    // Group 2 holds the tag name only when the text ends in a closing tag; it stays empty for
    // "/>", which is how the last step tells the two endings apart.
    static const QRegularExpression lastClose(QStringLiteral("(</([A-Za-z_][\\w.:-]*)\\s*>|/>)$"));
    if (!text.endsWith(u'>'))
        return false;
    const QRegularExpressionMatch first = open.match(text);
    if (!first.hasMatch())
        return false;
    // A declaration or DOCTYPE is not the root element, so its name cannot be compared with the
    // last tag. Some closing or self-closing tag anywhere is accepted instead.
    if (first.captured(1).startsWith(u'?') || first.captured(1).startsWith(u'!'))
        return text.contains(QStringLiteral("</")) || text.contains(QStringLiteral("/>"));
    // For <a><b/></a> the last tag closes "a", which is also the first name, so it passes; <a></b>
    // does not.
    const QRegularExpressionMatch last = lastClose.match(text);
    if (!last.hasMatch())
        return false;
    // `<a/>` alone, or a document whose last tag closes its first.
    return last.captured(2).isEmpty() ? !text.contains(QStringLiteral("</")) || text.count(u'<') == 1
                                      : last.captured(2) == first.captured(1);
}

bool isCron(const QString &text)
{
    static const QRegularExpression macro(
        QStringLiteral("^@(yearly|annually|monthly|weekly|daily|midnight|hourly)$"));
    static const QRegularExpression fields(
        QStringLiteral("^[\\d*?/,LW#A-Za-z-]+( +[\\d*?/,LW#A-Za-z-]+){4,5}$"));
    // Macros are accepted by name alone and skip the parser.
    if (matchesWhole(text, macro))
        return true;
    // One field plus four or five more makes five or six in all, separated by spaces.
    if (!matchesWhole(text, fields))
        return false;
    // At least one field must use cron syntax or be a digit: five words are not a schedule.
    bool anyCronField = false;
    // In "0 9 * * MON" the first field already settles it. Only the first character of each field
    // is looked at, so "MON-FRI" alone would not count.
    for (const QString &field : text.split(u' ', Qt::SkipEmptyParts))
        anyCronField =
            anyCronField || field.front().isDigit() || field.front() == u'*' || field.front() == u'?';
    if (!anyCronField)
        return false;
    // A sixth field means that the schedule has seconds, and the parser has to be told so.
    const bool withSeconds = text.split(u' ', Qt::SkipEmptyParts).size() == 6;
    try {
        CronSchedule::parse(text, withSeconds);
        return true;
    } catch (...) {
        return false;
    }
}

bool isUnixTimestamp(const QString &text)
{
    // Seconds from 1973 on have nine digits or more, milliseconds thirteen,
    // microseconds sixteen; shorter numbers are just numbers.
    static const QRegularExpression digits(QStringLiteral("^(\\d{9,10}|\\d{13}|\\d{16})(\\.\\d{1,9})?$"));
    // Lengths in between are refused: 1700000000 passes with ten digits, while the compact date
    // 20240115 has eight and does not. A fraction of up to nine digits may follow.
    return matchesWhole(text, digits);
}

bool isIsoDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?(Z|[+-]\\d{2}(:?\\d{2})?)?)?$"));
    // The pattern checks only digits and separators, and QDate then checks the calendar:
    // 2023-02-29 has the right shape but is no valid day.
    const QRegularExpressionMatch match = shape.match(text);
    return match.hasMatch() &&
           QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid();
}

bool isUuid(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral(
        "^(urn:uuid:)?\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}?$"));
    // Only the grouping of the hex digits is checked, not the version or variant digits, so UUIDs
    // of any version pass.
    return matchesWhole(text, shape);
}

bool isBase64(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9+/_-]{12,}={0,2}$"));
    static const QRegularExpression hexOnly(QStringLiteral("^[0-9a-fA-F]+$"));
    static const QRegularExpression lettersOnly(QStringLiteral("^[A-Za-z]+$"));
    // Long hex numbers and single words also use only Base64 letters and digits, so they are
    // excluded before anything else is weighed.
    if (!matchesWhole(text, shape) || matchesWhole(text, hexOnly) || matchesWhole(text, lettersOnly))
        return false;
    const bool padded = text.endsWith(u'=');
    // Padding fills the last group of four, so a padded text whose length is not a multiple of 4
    // cannot be complete.
    if (padded && text.size() % 4 != 0)
        return false;
    // Identifiers like snake_case_names or kebab-case-words are not Base64.
    if (text.contains(u'_') || text.contains(u'-')) {
        // The standard alphabet uses + and /, the URL one - and _. A text that mixes them belongs
        // to neither.
        if (text.contains(u'+') || text.contains(u'/'))
            return false;
    }
    const bool hasDigit = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    const bool hasUpper = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); });
    const bool hasLower = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLower(); });
    // Padding is strong evidence by itself; without it the text must mix upper and lower case.
    // This is where "kebab-case-words" drops out.
    if (!(hasUpper && hasLower) && !padded)
        return false;
    // Mixed case alone is still too weak without padding: "Some-Kebab-Name" gets this far, but has
    // no digit, + or / and is refused.
    if (!hasDigit && !padded && !text.contains(u'+') && !text.contains(u'/'))
        return false;
    return Base64Tools::decode(text).has_value();
}

bool isBase64Image(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^data:image/[A-Za-z0-9.+-]+;base64,[A-Za-z0-9+/\\s]+={0,2}$"));
    // The payload is checked for its characters only and is not decoded, since the data:image
    // prefix already tells what it is.
    return matchesWhole(text, shape);
}

bool isUrlEncoded(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("%[0-9A-Fa-f]{2}"));
    static const QRegularExpression badEscape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    static const QRegularExpression form(
        QStringLiteral("^[\\w.~%+-]+=[\\w.~%+-]*(&[\\w.~%+-]+=[\\w.~%+-]*)+$"));
    if (text.contains(u' '))
        return false;
    // The form pattern needs at least two pairs: a=1&b=2 passes even without an escape, while a=1
    // alone could be an assignment in code.
    if (matchesWhole(text, form))
        return true;
    // Every percent sign must start a valid escape, so "100%" is refused, and so is a text that
    // mixes good and broken ones.
    return text.count(escape) >= 1 && !text.contains(badEscape);
}

bool isUrl(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^(https?|ftp|ftps|file|wss?)://[^\\s/$.?#][^\\s]*$|^mailto:[^\\s@]+@[^\\s@]+$"),
        QRegularExpression::CaseInsensitiveOption);
    return matchesWhole(text, shape);
}

bool isHexColor(const QString &text)
{
    // The # is required and only 3, 4, 6 or 8 digits fit, the short and long forms with or without
    // alpha; #12345 is refused.
    static const QRegularExpression shape(
        QStringLiteral("^#([0-9a-fA-F]{3}|[0-9a-fA-F]{4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    return matchesWhole(text, shape);
}

bool isSql(const QString &text)
{
    static const QRegularExpression statement(
        QStringLiteral(
            "^(SELECT\\b[\\s\\S]*\\bFROM\\b|SELECT\\s+[\\w@'(]|INSERT\\s+INTO\\b|UPDATE\\s+\\S+\\s+SET\\b|"
            "DELETE\\s+FROM\\b|(CREATE|ALTER|DROP)\\s+(OR\\s+REPLACE\\s+)?(TEMP(ORARY)?\\s+)?"
            "(TABLE|VIEW|INDEX|UNIQUE\\s+INDEX|DATABASE|SCHEMA|FUNCTION|PROCEDURE|TRIGGER|SEQUENCE)\\b|"
            "WITH\\s+(RECURSIVE\\s+)?\\w+(\\s*\\([^)]*\\))?\\s+AS\\s*\\()"),
        QRegularExpression::CaseInsensitiveOption);
    // A SELECT without FROM can only have matched the second alternative, which needs whitespace
    // and one more character. So index 7, read below, exists. "SELECT 1" passes there through its
    // digit.
    if (!matchesWhole(text, statement))
        return false;
    // "Select the option you want." is prose: without FROM, a SELECT must look like code.
    if (text.startsWith(QStringLiteral("select"), Qt::CaseInsensitive) &&
        !text.contains(
            QRegularExpression(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption)))
        return text.size() < 200 && (text.contains(u'(') || text.contains(u'@') || text.contains(u'\'') ||
                                     text.at(7).isDigit() || text.endsWith(u';'));
    return true;
}

bool isMarkdown(const QString &text)
{
    static const QRegularExpression heading(QStringLiteral("^#{1,6} \\S"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression list(QStringLiteral("^\\s{0,3}([-*+]|\\d{1,3}[.)]) \\S"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression fence(QStringLiteral("^(```|~~~)"), QRegularExpression::MultilineOption);
    static const QRegularExpression link(QStringLiteral("!?\\[[^\\]\\n]+\\]\\([^)\\s]+\\)"));
    static const QRegularExpression emphasis(QStringLiteral("(\\*\\*|__)\\S[^\\n]*?\\S\\1|`[^`\\n]+`"));
    static const QRegularExpression quote(QStringLiteral("^> "), QRegularExpression::MultilineOption);
    static const QRegularExpression table(QStringLiteral("^\\|?\\s*:?-{3,}:?\\s*\\|"),
                                          QRegularExpression::MultilineOption);
    // Counts the kinds of sign, not how often each occurs: a list of ten items is still one sign.
    int signs = 0;
    for (const QRegularExpression *pattern : {&heading, &list, &fence, &link, &emphasis, &quote, &table})
        signs += pattern->match(text).hasMatch() ? 1 : 0;
    // A heading or a fence is enough by itself when more lines follow. "# Title" alone is refused,
    // as it could be a comment from a script.
    return signs >= 2 || (signs == 1 && (heading.match(text).hasMatch() || fence.match(text).hasMatch()) &&
                          text.contains(u'\n'));
}

bool isRegex(const QString &text)
{
    static const QRegularExpression literal(QStringLiteral("^/(.+)/([dgimsuvy]*)$"));
    static const QRegularExpression token(QStringLiteral(
        "\\\\[dDwWsSbB]|\\[\\^?[^\\]]+\\]|\\(\\?(:|=|!|<[=!]|<\\w+>)|[^\\\\][+*?]\\?{0,1}(?=$|[^"
        "\\w\\s])|\\{\\d+(,\\d*)?\\}|^\\^|\\$$"));
    // Without slashes the whole text is the pattern and the flags keep their defaults.
    QString pattern = text;
    EcmaRegex::Flags flags;
    const QRegularExpressionMatch slashed = literal.match(text);
    if (slashed.hasMatch()) {
        pattern = slashed.captured(1);
        // Only i and u are passed on to the compiler; the other letters are accepted in the
        // literal but not used.
        flags.ignoreCase = slashed.captured(2).contains(u'i');
        flags.unicode = slashed.captured(2).contains(u'u');
    }
    // "^abc$" has two signs, one for each anchor, and may go on to the compiler. "Why?" has one
    // and is refused, and "/usr/bin/" reads as a slashed literal but has none.
    int tokens = 0;
    for (auto it = token.globalMatch(pattern); it.hasNext(); it.next())
        ++tokens;
    // A slashed literal needs one sign of regex syntax, a bare pattern two.
    if (tokens < (slashed.hasMatch() ? 1 : 2))
        return false;
    try {
        EcmaRegex::compile(pattern, flags);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace dexaro::clipboardkind::shapes
