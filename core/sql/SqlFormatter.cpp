#include "core/sql/SqlFormatter.h"

#include "core/sql/SqlCharacters.h"
#include "core/sql/SqlKeywords.h"
#include "core/sql/SqlTokenizer.h"

#include <QStringList>

#include <array>
#include <initializer_list>
#include <vector>

namespace dexaro {
namespace {

using sql::Kind;
using sql::Token;

// Clause word sequences; the first that matches wins, so longer sequences
// stand before their prefixes.
const std::vector<std::vector<QLatin1StringView>> &clauses()
{
    static const std::vector<std::vector<QLatin1StringView>> list = [] {
        const std::initializer_list<const char *> patterns = {"LEFT OUTER JOIN",
                                                              "RIGHT OUTER JOIN",
                                                              "FULL OUTER JOIN",
                                                              "UNION ALL",
                                                              "GROUP BY",
                                                              "ORDER BY",
                                                              "INSERT INTO",
                                                              "DELETE FROM",
                                                              "LEFT JOIN",
                                                              "RIGHT JOIN",
                                                              "FULL JOIN",
                                                              "INNER JOIN",
                                                              "CROSS JOIN",
                                                              "NATURAL JOIN",
                                                              "SELECT",
                                                              "FROM",
                                                              "WHERE",
                                                              "HAVING",
                                                              "LIMIT",
                                                              "OFFSET",
                                                              "UNION",
                                                              "INTERSECT",
                                                              "EXCEPT",
                                                              "JOIN",
                                                              "VALUES",
                                                              "UPDATE",
                                                              "SET",
                                                              "RETURNING",
                                                              "WITH"};
        std::vector<std::vector<QLatin1StringView>> result;
        for (const char *pattern : patterns) {
            std::vector<QLatin1StringView> words;
            for (const QLatin1StringView word : QLatin1StringView(pattern).tokenize(QLatin1Char(' ')))
                words.push_back(word);
            result.push_back(std::move(words));
        }
        return result;
    }();
    return list;
}

// One level of nesting: the statement itself, a subquery or a parenthesis.
struct Frame
{
    int depth = 0;
    bool inParens = false;   // ordinary parenthesis: nothing breaks inside
    bool columnList = false; // the column list of CREATE TABLE
    QString clause;          // first word of the clause that last began a line here
};

bool isBlank(const QString &line)
{
    for (const QChar c : line) {
        if (!sql::isSpace(c.unicode()))
            return false;
    }
    return true;
}

bool isKeywordToken(const Token &token)
{
    return token.kind == Kind::word && sql::isKeyword(token.upper);
}

// Whether the token at `i` attaches to the previous one without a space.
bool noSpaceBefore(const Token *previous, const QList<Token> &tokens, qsizetype i)
{
    if (!previous)
        return true;
    // A number written straight after a dot would read back as a decimal
    // fraction (".5"), so it keeps its space there.
    if (previous->is(Kind::dot))
        return !tokens[i].is(Kind::number);
    if (previous->is(Kind::open) || previous->text == QLatin1String("::"))
        return true;
    const bool plusOrMinus = previous->is(Kind::op) &&
                             (previous->text == QLatin1String("+") || previous->text == QLatin1String("-"));
    if (!plusOrMinus || i <= 1)
        return false;
    // After an operand the operator is infix; after anything else it is a sign.
    // Comments are passed over: formatting may move them across the operand.
    qsizetype k = i - 2;
    while (k > 0 && (tokens[k].is(Kind::lineComment) || tokens[k].is(Kind::blockComment)))
        --k;
    const Token &before = tokens[k];
    const bool operand = before.is(Kind::number) || before.is(Kind::quoted) || before.is(Kind::close) ||
                         (before.is(Kind::word) && !isKeywordToken(before));
    return !operand;
}

class Layout
{
public:
    Layout(const QList<Token> &tokens, int indentWidth, bool uppercase)
        : m_tokens(tokens)
        , m_unit(qMax(0, indentWidth), QLatin1Char(' '))
        , m_uppercase(uppercase)
    {
        m_stack.push_back(Frame{});
    }

    QString run()
    {
        for (qsizetype i = 0; i < m_tokens.size(); ++i)
            i = place(i);
        if (!isBlank(m_line))
            m_lines.append(m_line);
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    Frame &top() { return m_stack.back(); }

    // Indentation stops growing at maxLevel so that thousands of nested
    // subqueries cannot turn a small input into gigabytes of spaces.
    static constexpr int maxLevel = 100;
    QString pad(int level) const { return level < 1 ? QString() : m_unit.repeated(qMin(level, maxLevel)); }

    void newline(int level)
    {
        if (!isBlank(m_line))
            m_lines.append(m_line);
        m_line = pad(level);
        m_pendingBreak = false;
        m_commentAt = -1;
    }

    // Appends punctuation that joins the current line. When that line ends in
    // a line comment, the text goes before the comment: after it, it would
    // become part of the comment.
    void attach(QLatin1Char text)
    {
        if (!m_pendingBreak || m_commentAt < 0) {
            m_line += text;
            return;
        }
        QString code = m_line.left(m_commentAt);
        if (isBlank(code)) {
            // The comment has its line to itself: the text starts the next
            // line rather than joining a line of comments only.
            newline(top().depth);
            m_line += text;
            return;
        }
        while (code.endsWith(QLatin1Char(' ')))
            code.chop(1);
        const QString comment = m_line.mid(m_commentAt);
        m_line = code + text + QLatin1Char(' ');
        m_commentAt = m_line.size();
        m_line += comment;
    }

    void put(const QString &text, bool space)
    {
        if (m_pendingBreak)
            newline(top().depth);
        if (space && !isBlank(m_line) && !m_line.endsWith(QLatin1Char(' ')))
            m_line += QLatin1Char(' ');
        m_line += text;
    }

    QString keywordCase(const Token &token) const
    {
        return m_uppercase && isKeywordToken(token) ? token.upper : token.text;
    }

    const QString &upperAt(qsizetype i) const
    {
        static const QString none;
        return i >= 0 && i < m_tokens.size() ? m_tokens[i].upper : none;
    }

    // The clause pattern starting at `i`, or nullptr.
    const std::vector<QLatin1StringView> *matchClause(qsizetype i) const
    {
        for (const auto &pattern : clauses()) {
            if (i + qsizetype(pattern.size()) > m_tokens.size())
                continue;
            bool matches = true;
            for (size_t k = 0; k < pattern.size() && matches; ++k) {
                const Token &token = m_tokens[i + qsizetype(k)];
                matches = token.is(Kind::word) && token.upper == pattern[k];
            }
            if (matches)
                return &pattern;
        }
        return nullptr;
    }

    // Places the token at `i` and returns the index of the last token consumed.
    qsizetype place(qsizetype i)
    {
        const Token &token = m_tokens[i];
        const Token *previous = i > 0 ? &m_tokens[i - 1] : nullptr;
        switch (token.kind) {
        case Kind::lineComment:
            put(token.text, true);
            m_pendingBreak = true;
            m_commentAt = m_line.size() - token.text.size();
            return i;
        case Kind::blockComment:
            put(token.text, true);
            return i;
        case Kind::semicolon:
            return endStatement(i);
        case Kind::comma:
            return placeComma(i);
        case Kind::open:
            placeOpen(i, previous);
            return i;
        case Kind::close:
            placeClose();
            return i;
        case Kind::dot:
            // Glued to a number the dot would become its decimal point.
            if (previous && previous->is(Kind::number))
                put(QStringLiteral("."), true);
            else
                attach(QLatin1Char('.'));
            return i;
        case Kind::op: {
            // "::" joins its operand; glued to another operator the two would
            // pair up differently when read again (": ::" would become ":: :").
            const bool cast = token.text == QLatin1String("::") && !(previous && previous->is(Kind::op));
            const bool space =
                !(cast || (previous && previous->is(Kind::open)) || (previous && previous->is(Kind::dot)));
            put(token.text, space);
            return i;
        }
        case Kind::word:
            return placeWord(i, previous);
        case Kind::number:
        case Kind::quoted: {
            const bool subscript = token.text.startsWith(QLatin1Char('[')) && !token.afterSpace;
            put(token.text, !subscript && !noSpaceBefore(previous, m_tokens, i));
            return i;
        }
        }
        return i;
    }

    // A line comment written on the same line after `;` or `,` stays at the
    // end of that line: taken as the start of what follows, it would move
    // each time the output is formatted again.
    qsizetype takeTrailingComment(qsizetype i)
    {
        if (i + 1 >= m_tokens.size() || !m_tokens[i + 1].is(Kind::lineComment) ||
            m_tokens[i + 1].afterLineBreak)
            return i;
        // After a comment already on the line, the comment still starts there.
        if (!m_pendingBreak || m_commentAt < 0)
            m_commentAt = m_line.size() + 1;
        m_line += QLatin1Char(' ') + m_tokens[i + 1].text;
        m_pendingBreak = true;
        return i + 1;
    }

    qsizetype endStatement(qsizetype i)
    {
        attach(QLatin1Char(';'));
        i = takeTrailingComment(i);
        if (!isBlank(m_line))
            m_lines.append(m_line);
        m_line.clear();
        m_pendingBreak = false;
        m_commentAt = -1;
        if (i + 1 < m_tokens.size())
            m_lines.append(QString());
        m_stack.assign(1, Frame{});
        m_statementStart = i + 1;
        return i;
    }

    qsizetype placeComma(qsizetype i)
    {
        attach(QLatin1Char(','));
        i = takeTrailingComment(i);
        const Frame &frame = top();
        if (frame.columnList)
            newline(frame.depth + 1);
        else if (frame.inParens)
            return i;
        else if (frame.clause == QLatin1String("SELECT") || frame.clause == QLatin1String("SET") ||
                 frame.clause == QLatin1String("VALUES") || frame.clause == QLatin1String("RETURNING"))
            newline(frame.depth + 1);
        else if (frame.clause == QLatin1String("WITH"))
            newline(frame.depth);
        return i;
    }

    void placeOpen(qsizetype i, const Token *previous)
    {
        const bool spaced = !previous || isKeywordToken(*previous) || m_tokens[i].afterSpace ||
                            !(previous->is(Kind::word) || previous->is(Kind::quoted));
        const bool tight = previous && (previous->is(Kind::open) || previous->is(Kind::dot));
        put(QStringLiteral("("), spaced && !tight);
        const int depth = top().depth;
        const QString &next = upperAt(i + 1);
        if (next == QLatin1String("SELECT") || next == QLatin1String("WITH")) {
            m_stack.push_back(Frame{depth + 1, false, false, {}});
            newline(depth + 1);
        } else if (m_stack.size() == 1 && upperAt(m_statementStart) == QLatin1String("CREATE") &&
                   upperAt(m_statementStart + 1) == QLatin1String("TABLE")) {
            m_stack.push_back(Frame{depth, true, true, {}});
            newline(depth + 1);
        } else {
            m_stack.push_back(Frame{depth, true, false, {}});
        }
    }

    void placeClose()
    {
        if (m_stack.size() > 1) {
            const Frame popped = m_stack.back();
            m_stack.pop_back();
            if (!popped.inParens)
                newline(popped.depth - 1);
            else if (popped.columnList)
                newline(popped.depth);
        }
        attach(QLatin1Char(')'));
    }

    qsizetype placeWord(qsizetype i, const Token *previous)
    {
        const Token &token = m_tokens[i];
        const std::vector<QLatin1StringView> *clause = top().inParens ? nullptr : matchClause(i);
        if (clause && clause->size() == 1) {
            const QString &before = upperAt(i - 1);
            // FOR UPDATE, FOR NO KEY UPDATE, DO UPDATE and DO UPDATE SET stay inline.
            if (clause->front() == QLatin1String("UPDATE") &&
                (before == QLatin1String("FOR") || before == QLatin1String("KEY") ||
                 before == QLatin1String("DO")))
                clause = nullptr;
            else if (clause->front() == QLatin1String("SET") && before == QLatin1String("UPDATE") &&
                     upperAt(i - 2) == QLatin1String("DO"))
                clause = nullptr;
        }
        if (clause) {
            newline(top().depth);
            const qsizetype length = qsizetype(clause->size());
            for (qsizetype k = 0; k < length; ++k) {
                if (k > 0)
                    m_line += QLatin1Char(' ');
                m_line += keywordCase(m_tokens[i + k]);
            }
            top().clause = QString(clause->front());
            qsizetype last = i + length - 1;
            if (clause->front() == QLatin1String("SELECT") || clause->front() == QLatin1String("SET")) {
                const QString &next = upperAt(last + 1);
                if (next == QLatin1String("DISTINCT") || next == QLatin1String("ALL")) {
                    ++last;
                    m_line += QLatin1Char(' ') + keywordCase(m_tokens[last]);
                }
                newline(top().depth + 1);
            }
            return last;
        }
        if (token.upper == QLatin1String("BETWEEN"))
            m_betweenPending = true;
        const bool andOr = token.upper == QLatin1String("AND") || token.upper == QLatin1String("OR");
        if (andOr && !top().inParens) {
            if (token.upper == QLatin1String("AND") && m_betweenPending)
                m_betweenPending = false;
            else
                newline(top().depth + 1);
        }
        put(keywordCase(token), !noSpaceBefore(previous, m_tokens, i));
        return i;
    }

    const QList<Token> &m_tokens;
    const QString m_unit;
    const bool m_uppercase;
    QStringList m_lines;
    QString m_line;
    std::vector<Frame> m_stack;
    bool m_pendingBreak = false;
    qsizetype m_commentAt = -1;    // where the line comment that ends m_line starts
    bool m_betweenPending = false; // kept across statements
    qsizetype m_statementStart = 0;
};

} // namespace

QString SqlFormatter::format(const QString &sql, int indentWidth, bool uppercase)
{
    const QList<Token> tokens = sql::tokenize(sql);
    return Layout(tokens, indentWidth, uppercase).run();
}

} // namespace dexaro
