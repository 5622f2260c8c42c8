#include "core/sql/SqlTokenizer.h"

#include "core/sql/SqlCharacters.h"

#include <array>
#include <vector>

namespace dexaro::sql {
namespace {

constexpr std::array<std::u32string_view, 14> twoCharOperators = {
    U"<=", U">=", U"<>", U"!=", U"||", U"::", U"->", U"=>", U"<<", U">>", U"~*", U"!~", U"<@", U"@>"};

bool isQuoteChar(char32_t c)
{
    return c == U'\'' || c == U'"' || c == U'`';
}

// The text is scanned by code point; `offsets` maps each code point index to
// its UTF-16 position so that token texts are slices of the original string.
class Scanner
{
public:
    Scanner(const QString &sql, bool backslashEscapes)
        : m_sql(sql)
        , m_backslashEscapes(backslashEscapes)
    {
        const QList<uint> ucs4 = sql.toUcs4();
        m_points.reserve(size_t(ucs4.size()));
        m_offsets.reserve(size_t(ucs4.size()) + 1);
        qsizetype offset = 0;
        for (const uint c : ucs4) {
            m_points.push_back(char32_t(c));
            m_offsets.push_back(offset);
            offset += c > 0xFFFF ? 2 : 1;
        }
        m_offsets.push_back(offset);
    }

    QList<Token> run()
    {
        QList<Token> tokens;
        bool seenSpace = false;
        bool seenBreak = false;
        const size_t n = m_points.size();
        size_t i = 0;
        while (i < n) {
            const char32_t c = m_points[i];
            if (isSpace(c)) {
                seenSpace = true;
                seenBreak = seenBreak || c == U'\n' || c == U'\r';
                ++i;
                continue;
            }
            const auto [kind, end] = scanToken(i, tokens);
            Token token{kind, m_sql.mid(m_offsets[i], m_offsets[end] - m_offsets[i]), seenSpace, {}};
            token.upper = token.text.toUpper();
            token.afterLineBreak = seenBreak;
            tokens.append(std::move(token));
            seenSpace = false;
            seenBreak = false;
            i = end;
        }
        return tokens;
    }

    // A quoted token ran to the end of the input without its closing character.
    bool leftOpen() const { return m_leftOpen; }

private:
    char32_t at(size_t i) const { return i < m_points.size() ? m_points[i] : 0; }
    bool has(size_t i) const { return i < m_points.size(); }

    bool startsWith(size_t i, std::u32string_view text) const
    {
        for (size_t k = 0; k < text.size(); ++k) {
            if (!has(i + k) || m_points[i + k] != text[k])
                return false;
        }
        return true;
    }

    static bool isWordStart(char32_t c)
    {
        return isLetter(c) || c == U'_' || c == U'@' || c == U'#' || c == U'$';
    }
    static bool isWordPart(char32_t c) { return isWordStart(c) || isNumber(c); }

    struct Scanned
    {
        Kind kind;
        size_t end;
    };

    Scanned scanToken(size_t i, const QList<Token> &tokens) const
    {
        const size_t n = m_points.size();
        const char32_t c = m_points[i];
        const char32_t next = at(i + 1);
        if (c == U'-' && next == U'-') {
            size_t j = i + 2;
            while (j < n && m_points[j] != U'\n' && m_points[j] != U'\r')
                ++j;
            return {Kind::lineComment, j};
        }
        if (c == U'/' && next == U'*') {
            for (size_t j = i + 2; j + 1 < n; ++j) {
                if (m_points[j] == U'*' && m_points[j + 1] == U'/')
                    return {Kind::blockComment, j + 2};
            }
            return {Kind::blockComment, n};
        }
        if (const Scanned prefixed = prefixedLiteral(i); prefixed.end > i)
            return prefixed;
        if (isQuoteChar(c))
            return {Kind::quoted, quotedEnd(i, c, c == U'\'' && m_backslashEscapes)};
        if (c == U'[')
            return {Kind::quoted, quotedEnd(i, U']', false)};
        if (c == U'$') {
            if (const size_t end = dollarQuotedEnd(i))
                return {Kind::quoted, end};
        }
        if (isNumber(c) || (c == U'.' && isNumber(next))) {
            size_t j = i + 1;
            while (j < n) {
                const char32_t d = m_points[j];
                const bool exponentSign =
                    (d == U'+' || d == U'-') && (m_points[j - 1] == U'e' || m_points[j - 1] == U'E');
                if (!(isNumber(d) || d == U'.' || isLetter(d) || exponentSign))
                    break;
                ++j;
            }
            return {Kind::number, j};
        }
        if (startsWith(i, U"#>>"))
            return {Kind::op, i + 3};
        if (startsWith(i, U"@>"))
            return {Kind::op, i + 2};
        const bool namedParameter = c == U':' &&
                                    (isLetter(next) || next == U'_' || next == U'@' || next == U'#') &&
                                    (tokens.isEmpty() || tokens.last().text != QLatin1String(":"));
        if (isWordStart(c) || namedParameter) {
            size_t j = i + 1;
            while (j < n && isWordPart(m_points[j]))
                ++j;
            return {Kind::word, j};
        }
        switch (c) {
        case U'(':
            return {Kind::open, i + 1};
        case U')':
            return {Kind::close, i + 1};
        case U',':
            return {Kind::comma, i + 1};
        case U';':
            return {Kind::semicolon, i + 1};
        case U'.':
            return {Kind::dot, i + 1};
        default:
            break;
        }
        if (startsWith(i, U"->>"))
            return {Kind::op, i + 3};
        for (const std::u32string_view op : twoCharOperators) {
            if (startsWith(i, op))
                return {Kind::op, i + 2};
        }
        return {Kind::op, i + 1};
    }

    // A string literal with a prefix written against its quote, one token so
    // that no space can ever come between them: N'…' (national), E'…' (with
    // backslash escapes), X'…' and B'…' (hexadecimal and bit strings), U&'…'
    // and U&"…" (Unicode escapes), and q'[…]' (a quote with its own delimiter).
    // An end of `i` when there is none.
    Scanned prefixedLiteral(size_t i) const
    {
        const char32_t c = m_points[i] | 0x20; // ASCII lower case
        const char32_t next = at(i + 1);
        if ((c == U'n' || c == U'x' || c == U'b') && next == U'\'')
            return {Kind::quoted, quotedEnd(i + 1, next, m_backslashEscapes)};
        if (c == U'e' && next == U'\'')
            return {Kind::quoted, quotedEnd(i + 1, next, true)};
        if (c == U'u' && next == U'&' && (at(i + 2) == U'\'' || at(i + 2) == U'"'))
            return {Kind::quoted, quotedEnd(i + 2, at(i + 2), at(i + 2) == U'\'' && m_backslashEscapes)};
        if (c == U'q' && next == U'\'' && has(i + 2) && !isSpace(at(i + 2)))
            return {Kind::quoted, alternativeQuoteEnd(i + 2)};
        return {Kind::word, i};
    }

    // q'[…]': the character after the quote opens, its partner (or itself)
    // followed by a quote closes.
    size_t alternativeQuoteEnd(size_t open) const
    {
        const char32_t opening = m_points[open];
        const char32_t closing = opening == U'['   ? U']'
                                 : opening == U'(' ? U')'
                                 : opening == U'{' ? U'}'
                                 : opening == U'<' ? U'>'
                                                   : opening;
        for (size_t j = open + 1; j + 1 < m_points.size(); ++j) {
            if (m_points[j] == closing && m_points[j + 1] == U'\'')
                return j + 2;
        }
        m_leftOpen = true;
        return m_points.size();
    }

    // End (exclusive) of a quoted token opened at `i`: a doubled quote
    // character continues it, and with `backslashEscapes` a backslash escapes
    // the next character. Unterminated quotes run to the end of input.
    size_t quotedEnd(size_t i, char32_t close, bool backslashEscapes) const
    {
        const size_t n = m_points.size();
        const bool doubling = isQuoteChar(close);
        size_t j = i + 1;
        while (j < n) {
            const char32_t d = m_points[j];
            if (backslashEscapes && d == U'\\') {
                j += has(j + 1) ? 2 : 1;
                continue;
            }
            if (d == close) {
                if (doubling && at(j + 1) == close && has(j + 1)) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        m_leftOpen = true;
        return n;
    }

    // End (exclusive) of a dollar-quoted string opened at `i`, or 0 when no
    // tag ($$ or $name$, letters and "_" only) starts there.
    size_t dollarQuotedEnd(size_t i) const
    {
        const size_t n = m_points.size();
        size_t j = i + 1;
        while (j < n && (isLetter(m_points[j]) || m_points[j] == U'_'))
            ++j;
        if (j >= n || m_points[j] != U'$')
            return 0;
        const std::u32string_view tag(m_points.data() + i, j + 1 - i);
        const std::u32string_view rest(m_points.data() + j + 1, n - j - 1);
        const size_t found = rest.find(tag);
        return found == std::u32string_view::npos ? n : j + 1 + found + tag.size();
    }

    const QString &m_sql;
    const bool m_backslashEscapes;
    mutable bool m_leftOpen = false;
    std::vector<char32_t> m_points;
    std::vector<qsizetype> m_offsets;
};

} // namespace

QList<Token> tokenize(const QString &sql)
{
    // Whether a backslash escapes inside '…' depends on the dialect (MySQL:
    // yes; standard SQL, SQL Server, SQLite, Oracle: no). Read with escapes
    // first; when that leaves a quote open but the plain reading does not, as
    // with 'C:\' followed by more text, the plain reading is the right one.
    Scanner escaping(sql, true);
    QList<Token> tokens = escaping.run();
    if (!escaping.leftOpen())
        return tokens;
    Scanner plain(sql, false);
    QList<Token> plainTokens = plain.run();
    return plain.leftOpen() ? tokens : plainTokens;
}

} // namespace dexaro::sql
