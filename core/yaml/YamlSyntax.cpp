/*
 * Cuts YAML text into highlighting triples in one forward pass, a line at a time. The scanner
 * first settles what is special at the start of a line, such as block scalar text, comments,
 * document markers and leading dashes, then hands the rest to a loop that reads one token per
 * round. The indent of an open block scalar is carried from line to line, so lines must be visited
 * in order. Plain scalars are judged by the same resolver as in the JSON conversion, so both agree
 * on what is a number.
 */
#include "core/yaml/YamlSyntax.h"

#include "core/yaml/YamlScalar.h"

namespace dexaro {
namespace {

enum Kind { key = 0, string = 1, number = 2, keyword = 3, indicator = 4 };

class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    {}

    // The last line needs no line break: "a\nb" is scanned as the ranges 0 to 1 and 2 to 3. The
    // tokens are moved out at the end, so a scanner serves one call.
    QList<qint32> run()
    {
        qsizetype start = 0;
        while (start < m_text.size()) {
            qsizetype end = m_text.indexOf(u'\n', start);
            if (end < 0)
                end = m_text.size();
            line(start, end);
            start = end + 1;
        }
        return std::move(m_tokens);
    }

private:
    // Empty ranges are dropped here, so callers may pass them freely, as line() does for a blank
    // line in a block scalar.
    void add(qsizetype start, qsizetype end, int kind)
    {
        if (end > start)
            m_tokens << qint32(start) << qint32(end) << kind;
    }

    qsizetype skipSpaces(qsizetype at, qsizetype end) const
    {
        while (at < end && (m_text[at] == u' ' || m_text[at] == u'\t'))
            ++at;
        return at;
    }

    void line(qsizetype start, qsizetype end)
    {
        qsizetype at = skipSpaces(start, end);
        const qsizetype indent = at - start;
        // Inside a block scalar: more indented lines (and blank ones) are its text.
        if (m_blockIndent >= 0) {
            // If the block header stood on a line of indent 2, a line of indent 3 is still text,
            // while one of indent 2 closes the scalar and is scanned as usual.
            if (at == end || indent > m_blockIndent) {
                add(at, end, string);
                return;
            }
            m_blockIndent = -1;
        }
        if (at < end && m_text[at] == u'#')
            return add(at, end, indicator);
        if (m_text.mid(at, end - at).startsWith(u"---") || m_text.mid(at, end - at).startsWith(u"...")) {
            add(at, at + 3, indicator);
            at = skipSpaces(at + 3, end);
        }
        // Indicators can stack on one line: "- - a" gives two of them before the scalar. The blank
        // after each is required, so "-1" stays a number.
        while (at + 1 < end && (m_text[at] == u'-' || m_text[at] == u'?' || m_text[at] == u':') &&
               (m_text[at + 1] == u' ' || m_text[at + 1] == u'\t')) {
            add(at, at + 1, indicator);
            at = skipSpaces(at + 1, end);
        }
        if (at + 1 == end && (m_text[at] == u'-' || m_text[at] == u'?' || m_text[at] == u':'))
            return add(at, end, indicator);
        node(at, end, indent);
    }

    // Keys, values and indicators from `at` to the end of the line; a loop,
    // so a long flow line cannot deepen the stack.
    void node(qsizetype at, qsizetype end, qsizetype indent)
    {
        // Goes false after a colon: in "a: b: c" only a is a key. A bracket or comma sets it
        // again, so "{a: 1, b: 2}" has two keys.
        bool keyAllowed = true;
        while (true) {
            at = skipSpaces(at, end);
            if (at >= end)
                return;
            const QChar c = m_text[at];
            if (c == u'#')
                return add(at, end, indicator);
            if (c == u'|' || c == u'>') {
                const qsizetype stop = runUntil(at + 1, end, u" #");
                add(at, stop, indicator);
                // Takes effect from the next line on. It is the indent of the whole line, not of
                // the place where the header stands.
                m_blockIndent = indent;
                at = stop;
                keyAllowed = false;
                continue;
            }
            // keyAllowed is left alone, so the name in "&x name: 1" is still coloured as a key.
            if (c == u'&' || c == u'*' || c == u'!') {
                const qsizetype stop = runUntil(at + 1, end, u" \t,[]{}");
                add(at, stop, indicator);
                at = stop;
                continue;
            }
            if (c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u',' || isValueIndicator(at, end)) {
                add(at, at + 1, indicator);
                keyAllowed = c != u':';
                ++at;
                continue;
            }
            const bool quoted = c == u'"' || c == u'\'';
            // Both functions return a place past `at`, so each round consumes something and the
            // loop ends.
            const qsizetype stop = quoted ? quotedEnd(at, end) : plainEnd(at, end);
            const int kind = quoted ? int(string) : plainKind(m_text.mid(at, stop - at));
            const qsizetype colon = skipSpaces(stop, end);
            const bool isKey = keyAllowed && isValueIndicator(colon, end);
            add(at, stop, isKey ? int(key) : kind);
            at = stop;
        }
    }

    bool isValueIndicator(qsizetype at, qsizetype end) const
    {
        return at < end && m_text[at] == u':' &&
               (at + 1 == end || m_text[at + 1] == u' ' || m_text[at + 1] == u'\t');
    }

    qsizetype runUntil(qsizetype at, qsizetype end, QStringView stops) const
    {
        while (at < end && !stops.contains(m_text[at]))
            ++at;
        return at;
    }

    // Past the closing quote, or the end of the line; always past `at`.
    qsizetype quotedEnd(qsizetype at, qsizetype end) const
    {
        const QChar quote = m_text[at];
        qsizetype stop = at + 1;
        while (stop < end) {
            if (quote == u'"' && m_text[stop] == u'\\') {
                // A backslash at the end of the line takes `stop` past `end`, which is why the
                // function falls back to returning `end`.
                stop += 2;
            } else if (m_text[stop] == quote) {
                if (quote == u'\'' && stop + 1 < end && m_text[stop + 1] == u'\'') {
                    stop += 2;
                    continue;
                }
                return stop + 1;
            } else {
                ++stop;
            }
        }
        return end;
    }

    // A plain scalar ends before ": ", " #" or a flow indicator, without
    // its trailing spaces; always past `at`.
    qsizetype plainEnd(qsizetype at, qsizetype end) const
    {
        qsizetype stop = at + 1;
        // The # needs a blank before it, so "a#b" is one scalar. Looking at stop - 1 is in range
        // because `stop` starts at at + 1.
        while (stop < end && !isValueIndicator(stop, end) && m_text[stop] != u',' && m_text[stop] != u']' &&
               m_text[stop] != u'}' &&
               !(m_text[stop] == u'#' && (m_text[stop - 1] == u' ' || m_text[stop - 1] == u'\t')))
            ++stop;
        while (stop > at + 1 && (m_text[stop - 1] == u' ' || m_text[stop - 1] == u'\t'))
            --stop;
        return stop;
    }

    static int plainKind(QStringView plain)
    {
        using yamlscalar::Kind;
        switch (yamlscalar::resolve(plain)) {
        case Kind::null:
        case Kind::boolean:
            return keyword;
        case Kind::string:
            return string;
        default:
            return number;
        }
    }

    QStringView m_text;
    // Indent of the line that opened the current block scalar, or -1 outside one.
    qsizetype m_blockIndent = -1;
    QList<qint32> m_tokens;
};

} // namespace

QList<qint32> YamlSyntax::tokenize(QStringView text)
{
    return Scanner(text).run();
}

} // namespace dexaro
