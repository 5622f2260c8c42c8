/*
 * Supplies the content of the syntax cheat sheet as a fixed table. Three small helpers each make
 * one kind of entry: a token inserted as shown, a token with a cursor position or placeholder, and
 * a flag to switch. The builder lists the entries section by section, and the accessor at the end
 * hands out the one shared result. The order of the table is also the order of the rows: the sheet
 * numbers its rows by walking this list and later finds an entry by that number.
 */
#include "ui/regex_view/SyntaxEntries.h"

namespace dexaro {
namespace {

// Inserted as shown.
SyntaxEntry same(const char16_t *token, const char16_t *meaning)
{
    // The values fill SyntaxEntry by position, so a change to the order of its fields must be made
    // here and in the two helpers below as well. The -1 puts the cursor behind the inserted text,
    // and the null QChar marks the entry as a token, not a flag.
    return {
        QString::fromUtf16(token), QString::fromUtf16(meaning), QString::fromUtf16(token), -1, 0, QChar()};
}

// Inserted as `insert`, with the cursor (or a placeholder) at `from`.
SyntaxEntry placed(const char16_t *token, const char16_t *meaning, const char16_t *insert, int from,
                   int length = 0)
{
    // The offset and length count UTF-16 units in the inserted text, not in the token shown. For
    // the named group the insert is (?<name>) with 3 and 4: the three units "(?<" are skipped and
    // "name" is selected. For (?:) the offset is 3 with length 0, which leaves just the cursor in
    // front of the closing bracket.
    return {QString::fromUtf16(token),
            QString::fromUtf16(meaning),
            QString::fromUtf16(insert),
            from,
            length,
            QChar()};
}

// The letter is stored twice, as the text to show and as the flag field, which is what tells a
// flag from a token. The insert text stays empty because there is nothing to put into the pattern.
SyntaxEntry flag(char16_t letter, const char16_t *meaning)
{
    return {QString(QChar(letter)), QString::fromUtf16(meaning), QString(), -1, 0, QChar(letter)};
}

QList<SyntaxSection> build()
{
    return {
        {QStringLiteral("Character classes"),
         {same(u".", u"Any character except a line break (any at all with Dot matches newline)"),
          same(u"\\d", u"A digit 0\u20139"), same(u"\\D", u"Any character but a digit"),
          same(u"\\w", u"A word character: letter, digit or underscore"),
          same(u"\\W", u"Any character but a word character"),
          same(u"\\s", u"Whitespace, line breaks included"), same(u"\\S", u"Any character but whitespace"),
          placed(u"[abc]", u"One of the characters a, b or c", u"[abc]", 1, 3),
          placed(u"[^abc]", u"Any character except a, b and c", u"[^abc]", 2, 3),
          placed(u"[a-z]", u"One character in the range a to z", u"[a-z]", 1, 3)}},
        {QStringLiteral("Anchors"),
         {same(u"^", u"Start of the text (of each line with Multiline)"),
          same(u"$", u"End of the text (of each line with Multiline)"), same(u"\\b", u"A word boundary"),
          same(u"\\B", u"Anywhere but a word boundary")}},
        {QStringLiteral("Groups and references"),
         {placed(u"(\u2026)", u"Capture group, numbered from 1 in the order of its (", u"()", 1),
          placed(u"(?:\u2026)", u"Group without capturing", u"(?:)", 3),
          placed(u"(?<name>\u2026)", u"Named capture group", u"(?<name>)", 3, 4),
          same(u"\\1", u"Back reference: the text group 1 matched"),
          placed(u"\\k<name>", u"Back reference to a named group", u"\\k<name>", 3, 4)}},
        {QStringLiteral("Lookaround"),
         {placed(u"(?=\u2026)", u"Followed by \u2026, which is not consumed", u"(?=)", 3),
          placed(u"(?!\u2026)", u"Not followed by \u2026", u"(?!)", 3),
          placed(u"(?<=\u2026)", u"Preceded by \u2026", u"(?<=)", 4),
          placed(u"(?<!\u2026)", u"Not preceded by \u2026", u"(?<!)", 4)}},
        {QStringLiteral("Quantifiers"),
         {same(u"*", u"0 or more times, as many as possible"),
          same(u"+", u"1 or more times, as many as possible"), same(u"?", u"0 or 1 time, preferring 1"),
          placed(u"{n}", u"Exactly n times", u"{n}", 1, 1),
          placed(u"{n,}", u"n or more times", u"{n,}", 1, 1),
          placed(u"{n,m}", u"Between n and m times", u"{n,m}", 1, 3),
          same(u"*?", u"Lazy: 0 or more times, as few as possible"),
          same(u"+?", u"Lazy: 1 or more times, as few as possible"),
          same(u"??", u"Lazy: 0 or 1 time, preferring 0"),
          placed(u"{n,}?", u"Lazy: n or more times, as few as possible", u"{n,}?", 1, 1),
          placed(u"{n,m}?", u"Lazy: between n and m times, as few as possible", u"{n,m}?", 1, 3)}},
        {QStringLiteral("Alternation"), {same(u"|", u"Either what is left of it or what is right of it")}},
        {QStringLiteral("Escapes"),
         {same(u"\\t", u"Tab"), same(u"\\n", u"Line feed"), same(u"\\r", u"Carriage return"),
          same(u"\\v", u"Vertical tab"), same(u"\\f", u"Form feed"), same(u"\\0", u"The NUL character"),
          placed(u"\\xhh", u"The character with the hex code hh", u"\\xhh", 2, 2),
          placed(u"\\uhhhh", u"The UTF-16 code unit hhhh", u"\\uhhhh", 2, 4),
          placed(u"\\u{h\u2026}", u"The code point h\u2026 (with Unicode or Unicode sets)", u"\\u{}", 3),
          placed(u"\\cX", u"The control character Ctrl+X", u"\\cX", 2, 1),
          same(u"\\.", u"A special character taken literally: \\. \\* \\( \\[ \\\\ \u2026")}},
        {QStringLiteral("Unicode properties (with Unicode or Unicode sets)"),
         {placed(u"\\p{\u2026}", u"A character with the property, e.g. \\p{L}, \\p{Script=Greek}", u"\\p{}",
                 3),
          placed(u"\\P{\u2026}", u"A character without the property", u"\\P{}", 3)}},
        {QStringLiteral("Class set operations (with Unicode sets)"),
         {placed(u"[a--b]", u"Difference: in class a but not in class b", u"[--]", 1),
          placed(u"[a&&b]", u"Intersection: in both classes", u"[&&]", 1),
          placed(u"[a[bc]]", u"Classes nest inside classes", u"[[]]", 2),
          placed(u"\\q{\u2026}", u"Strings inside a class, separated by |: [\\q{ab|cd}]", u"\\q{}", 3)}},
        {QStringLiteral("Modifiers"),
         {placed(u"(?i:\u2026)", u"Ignore case inside the group", u"(?i:)", 4),
          placed(u"(?-i:\u2026)", u"Match case inside the group", u"(?-i:)", 5),
          placed(u"(?m:\u2026)", u"Multiline inside the group", u"(?m:)", 4),
          placed(u"(?s:\u2026)", u"Dot matches newline inside the group", u"(?s:)", 4)}},
        {QStringLiteral("Flags (choosing one switches it)"),
         {flag(u'i', u"Ignore case: letters match either case"),
          flag(u'm', u"Multiline: ^ and $ also match at line breaks"),
          flag(u's', u"Dot matches newline: . also matches line breaks"),
          flag(u'u', u"Unicode: code points, \\p{\u2026}, \\u{\u2026}, strict escapes"),
          flag(u'v', u"Unicode sets: Unicode plus set operations, nested classes, \\q{\u2026}")}},
    };
}

} // namespace

// The table is built on the first call and kept until the program ends, so callers may hold on to
// the reference and to the entries in it.
const QList<SyntaxSection> &syntaxSections()
{
    static const QList<SyntaxSection> sections = build();
    return sections;
}

} // namespace dexaro
