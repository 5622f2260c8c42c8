/*
 * Splits SQL text into coloured spans in one forward pass, without building a token list. The loop
 * hands each position to a scanner, which looks at one or two characters, picks a rule, records a
 * span if the run deserves a colour, and returns where to go on. Text that gets no span, such as
 * operators and plain column names, is simply stepped over. Unclosed quotes and comments run to
 * the end of the text.
 */
#include "core/sql/SqlSyntax.h"

#include "core/sql/SqlKeywords.h"

namespace dexaro {
namespace {

// The numbers are written into the result as they are, so changing one changes the output.
enum Code { name = 0, string = 1, number = 2, keyword = 3, comment = 4 };

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
// Each code unit above 127 counts, so accented letters and both halves of a surrogate pair stay
// within one word.
bool isWordChar(char16_t c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'_' || c > 127;
}

class Highlighter
{
public:
    explicit Highlighter(const QString &text)
        : m_text(text)
        , m_size(text.size())
    {}

    QList<int> run()
    {
        qsizetype i = 0;
        while (i < m_size)
            i = scan(i);
        return m_spans;
    }

private:
    // Reading past the end gives 0, which lets the scanner look ahead without a bounds check.
    char16_t at(qsizetype i) const { return i < m_size ? m_text[i].unicode() : 0; }

    void add(qsizetype start, qsizetype end, Code code) { m_spans << int(start) << int(end) << int(code); }

    // Returns the position just after the needle, or the text's end when it does not occur.
    qsizetype find(QStringView needle, qsizetype from) const
    {
        const qsizetype found = m_text.indexOf(needle, from);
        return found < 0 ? m_size : found + needle.size();
    }

    // End of a quoted run opened at `i`; mirrors the formatter's quoted-end rule.
    qsizetype quotedEnd(qsizetype i, char16_t close) const
    {
        // Backslash escapes count only in single quotes, and a doubled closer continues the run
        // except for "]". So 'a''b' is one span of six units, while [a]] ends at the first "]".
        const bool backslashEscapes = m_text[i] == u'\'';
        const bool doubling = close != u']';
        qsizetype j = i + 1;
        while (j < m_size) {
            const char16_t c = at(j);
            if (backslashEscapes && c == u'\\') {
                j += j + 1 < m_size ? 2 : 1;
                continue;
            }
            if (c == close) {
                if (doubling && j + 1 < m_size && at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return m_size;
    }

    // Each path returns a position beyond `i`; the loop in run() relies on that to finish.
    qsizetype scan(qsizetype i)
    {
        const char16_t c = at(i);
        const char16_t next = at(i + 1);
        if (c == u'-' && next == u'-') {
            qsizetype j = i + 2;
            while (j < m_size && at(j) != u'\n' && at(j) != u'\r')
                ++j;
            add(i, j, comment);
            return j;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = find(u"*/", i + 2);
            add(i, end, comment);
            return end;
        }
        if (c == u'"' || c == u'[' || c == u'`') {
            const qsizetype end = quotedEnd(i, c == u'[' ? u']' : c);
            add(i, end, name);
            return end;
        }
        if (c == u'\'') {
            const qsizetype end = quotedEnd(i, c);
            add(i, end, string);
            return end;
        }
        if (c == u'$') {
            // Only the "$" is skipped, so in "$1" the 1 is then scanned as a number.
            if (i + 1 >= m_size || isDigit(next))
                return i + 1;
            qsizetype j = i + 1;
            while (j < m_size && isWordChar(at(j)))
                ++j;
            if (at(j) != u'$' || j >= m_size)
                return i + 1;
            // The tag includes both dollar signs, so "$a$" is closed only by another "$a$".
            const QStringView tag = QStringView(m_text).mid(i, j + 1 - i);
            const qsizetype end = find(tag, j + 1);
            add(i, end, string);
            return end;
        }
        if (isDigit(c) || (c == u'.' && isDigit(next))) {
            qsizetype j = i + 1;
            while (j < m_size) {
                const char16_t d = at(j);
                const char16_t lower = d | 0x20;
                // A sign belongs to the number only right after an "e": "1e-5" is one span, "1-5"
                // is two.
                const bool exponentSign = (d == u'+' || d == u'-') && (at(j - 1) | 0x20) == u'e';
                if (!(isDigit(d) || d == u'.' || d == u'_' || (lower >= u'a' && lower <= u'f') ||
                      lower == u'x' || exponentSign))
                    break;
                ++j;
            }
            add(i, j, number);
            return j;
        }
        if (isAsciiLetter(c) || c == u'_' || c > 127) {
            qsizetype j = i + 1;
            while (j < m_size && isWordChar(at(j)))
                ++j;
            // A word after a dot is never a keyword, so "t.left" stays plain, yet "t.left(" is
            // still marked as a name.
            const bool afterDot = i > 0 && at(i - 1) == u'.';
            const bool keywordLength = j - i <= 11; // TRANSACTION is the longest keyword
            if (!afterDot && keywordLength &&
                sql::isKeyword(QStringView(m_text).mid(i, j - i).toString().toUpper())) {
                add(i, j, keyword);
            } else {
                qsizetype k = j;
                while (k < m_size && (at(k) == u' ' || at(k) == u'\t'))
                    ++k;
                if (at(k) == u'(' && k < m_size)
                    add(i, j, name);
            }
            return j;
        }
        return i + 1;
    }

    const QString &m_text;
    const qsizetype m_size;
    QList<int> m_spans;
};

} // namespace

QList<int> SqlSyntax::tokenize(const QString &text)
{
    return Highlighter(text).run();
}

} // namespace dexaro
