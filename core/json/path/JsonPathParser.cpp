/*
 * Parses a JSONPath query by recursive descent into a tree of segments, selectors and filter
 * expressions, rejecting ill-typed filters on the way. The parsing methods share one cursor,
 * m_pos. A filter runs from parseOr through parseAnd and parseBasic to parsePrimary, which calls
 * parseSegments again for an embedded query. Types are checked after a subtree is built, because
 * the same expression can be a valid function argument and yet no valid test. Errors leave as
 * exceptions, so the caller gets a complete query or none.
 */
#include "core/json/path/JsonPathParser.h"

#include "core/json/path/IRegexp.h"
#include "core/json/path/JsonPath.h"
#include "core/json/path/JsonPathNumbers.h"

namespace dexaro::jsonpath {
namespace {

// The largest integer that a double holds exactly, and so the range that
// indices, slice bounds and steps must stay within.
constexpr qint64 largestExactInteger = (qint64(1) << 53) - 1;

// The parentheses are part of each name because the result goes straight into error messages.
QString functionName(Function function)
{
    switch (function) {
    case Function::length:
        return QStringLiteral("length()");
    case Function::count:
        return QStringLiteral("count()");
    case Function::match:
        return QStringLiteral("match()");
    case Function::search:
        return QStringLiteral("search()");
    case Function::value:
        return QStringLiteral("value()");
    }
    return {};
}

// Meant for one parse: the cursor and depth are not reset afterwards. m_text is only a view, so
// the string must outlive the parser. Names and literals are copied into the tree, so they do not
// depend on that string later.
class Parser
{
public:
    explicit Parser(QStringView text)
        : m_text(text)
    {}

    std::shared_ptr<const Query> parse()
    {
        if (m_text.isEmpty())
            fail(QStringLiteral("The query is empty; it must start with '$'"), 0);
        // Leading blanks are refused as well, since the very first character must be '$'.
        if (m_text[0] != u'$')
            fail(QStringLiteral("A query must start with '$'"), 0);
        auto query = std::make_shared<Query>();
        m_pos = 1;
        parseSegments(*query);
        // parseSegments puts the cursor back before blanks that no segment follows, so the
        // leftover text starts here. Both "$.a " and "$.a b" stop at offset 3; the scan over the
        // blanks only decides which message fits.
        if (m_pos < m_text.size()) {
            qsizetype blanks = m_pos;
            while (blanks < m_text.size() && isBlank(m_text[blanks].unicode()))
                ++blanks;
            if (blanks == m_text.size())
                fail(QStringLiteral("A query cannot end with whitespace"), m_pos);
            fail(QStringLiteral("Expected '.', '..' or '[' to start a segment"), m_pos);
        }
        return query;
    }

private:
    // Does not return, which is why parsePrimary can end with a call to it instead of a return
    // statement. Nodes built so far are released by their unique_ptrs as the exception unwinds.
    [[noreturn]] void fail(const QString &description, qsizetype offset) const
    {
        throw JsonPathException::at(description, m_text, offset);
    }

    // Past the end this gives 0xFFFF, which matches no syntax character, so loops over digits or
    // letters stop there without a bounds check. The text could hold that unit itself, so atEnd()
    // is the test for the real end.
    char16_t peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead].unicode() : char16_t(0xFFFF);
    }
    bool atEnd() const { return m_pos >= m_text.size(); }

    static bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++m_pos;
    }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

    // Units of the member-name character at m_pos (2 for a surrogate pair),
    // or 0 when none starts there.
    qsizetype nameCharAt(qsizetype at, bool first) const
    {
        // This needs its own bounds check: the 0xFFFF that peek() gives at the end is non-ASCII
        // and no surrogate, so it would pass as a name character below.
        if (at >= m_text.size())
            return 0;
        const char16_t c = m_text[at].unicode();
        // Digits count only after the first character: .a1 is one name, while .1a is refused.
        if (isAsciiLetter(c) || c == u'_' || (!first && isDigit(c)))
            return 1;
        if (c < 0x80)
            return 0;
        if (QChar::isHighSurrogate(c))
            return at + 1 < m_text.size() && QChar::isLowSurrogate(m_text[at + 1].unicode()) ? 2 : 0;
        return QChar::isLowSurrogate(c) ? 0 : 1;
    }

    void parseSegments(Query &query)
    {
        for (;;) {
            // Blanks are consumed only when a segment follows them. In a filter such as @.a == 1
            // the blank before == is left to parseBasic, and at the top level parse() needs it to
            // report trailing whitespace.
            const qsizetype save = m_pos;
            skipBlanks();
            if (peek() == u'[' || peek() == u'.') {
                query.segments.push_back(parseSegment());
                continue;
            }
            m_pos = save;
            return;
        }
    }

    Segment parseSegment()
    {
        Segment segment;
        if (peek() == u'[') {
            parseBracketed(segment);
            return segment;
        }
        // A bracket may follow two dots but not one: $..[0] is accepted, while $.[0] fails in
        // parseShorthand because '[' starts no name.
        if (peek(1) == u'.') {
            segment.descendant = true;
            m_pos += 2;
            if (peek() == u'[') {
                parseBracketed(segment);
                return segment;
            }
            if (!parseShorthand(segment))
                fail(QStringLiteral("Expected a member name, '*' or '[' after '..'"), m_pos);
            return segment;
        }
        ++m_pos;
        if (!parseShorthand(segment))
            fail(QStringLiteral("Expected a member name or '*' after '.'"), m_pos);
        return segment;
    }

    bool parseShorthand(Segment &segment)
    {
        // Returns false with the cursor unmoved and no selector added when neither a name nor '*'
        // starts here, so that each caller can word its own error.
        Selector selector;
        if (peek() == u'*') {
            ++m_pos;
            selector.kind = Selector::Kind::wildcard;
            segment.selectors.push_back(std::move(selector));
            return true;
        }
        const qsizetype start = m_pos;
        qsizetype units = nameCharAt(m_pos, true);
        if (units == 0)
            return false;
        // Advancing by whole characters keeps a surrogate pair together in the name.
        while (units > 0) {
            m_pos += units;
            units = nameCharAt(m_pos, false);
        }
        selector.kind = Selector::Kind::name;
        selector.name = m_text.mid(start, m_pos - start).toString();
        segment.selectors.push_back(std::move(selector));
        return true;
    }

    void parseBracketed(Segment &segment)
    {
        ++m_pos; // [
        for (;;) {
            skipBlanks();
            // At least one selector is required, and a comma always leads to another. Both [] and
            // [1,] therefore fail in parseSelector, at the ']'.
            segment.selectors.push_back(parseSelector());
            skipBlanks();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                return;
            }
            fail(atEnd() ? QStringLiteral("Unterminated '[': expected ',' or ']'")
                         : QStringLiteral("Expected ',' or ']'"),
                 m_pos);
        }
    }

    Selector parseSelector()
    {
        Selector selector;
        const char16_t c = peek();
        if (c == u'\'' || c == u'"') {
            selector.kind = Selector::Kind::name;
            selector.name = parseString();
        } else if (c == u'*') {
            ++m_pos;
            selector.kind = Selector::Kind::wildcard;
        } else if (c == u'?') {
            // Holds one nesting level until the whole filter is read, including filters inside its
            // queries.
            const Nesting nesting(*this, m_pos);
            ++m_pos;
            skipBlanks();
            selector.kind = Selector::Kind::filter;
            selector.filter = parseOr();
            // parseOr lets a lone value through because function arguments need that, so the
            // filter as a whole is checked here: [?@.a] passes, [?1] fails.
            requireTest(*selector.filter);
        } else if (c == u'-' || isDigit(c) || c == u':') {
            parseIndexOrSlice(selector);
        } else {
            fail(QStringLiteral("Expected a selector: a quoted name, '*', an index, a slice or a filter"),
                 m_pos);
        }
        return selector;
    }

    std::optional<qint64> parseInteger()
    {
        // Gives nullopt and consumes nothing when no integer starts here, which is how a slice
        // leaves out a bound. A '-' commits to an integer, so a bare '-' is an error and not an
        // omission.
        const qsizetype start = m_pos;
        if (peek() != u'-' && !isDigit(peek()))
            return std::nullopt;
        const bool negative = peek() == u'-';
        if (negative)
            ++m_pos;
        if (!isDigit(peek()))
            fail(QStringLiteral("Expected a digit after '-'"), m_pos);
        if (peek() == u'0') {
            if (isDigit(peek(1)))
                fail(QStringLiteral("Integers cannot have leading zeros"), m_pos + 1);
            // Only this integer form refuses -0; parseNumber accepts it as a filter literal.
            if (negative)
                fail(QStringLiteral("'-0' is not a valid integer here"), start);
        }
        qint64 value = 0;
        while (isDigit(peek())) {
            // value is at most 2^53 - 1 before this step, so ten times that plus 9 is far within
            // qint64, and checking after the multiplication is early enough. 9007199254740991
            // passes and 9007199254740992 fails.
            value = value * 10 + (peek() - u'0');
            if (value > largestExactInteger)
                fail(QStringLiteral("Integer out of range: indices and steps lie within ±%1")
                         .arg(largestExactInteger),
                     start);
            ++m_pos;
        }
        return negative ? -value : value;
    }

    void parseIndexOrSlice(Selector &selector)
    {
        const std::optional<qint64> first = parseInteger();
        skipBlanks();
        if (peek() != u':') {
            selector.kind = Selector::Kind::index;
            selector.index = *first; // a selector starting with ':' is a slice
            return;
        }
        selector.kind = Selector::Kind::slice;
        // Omitted bounds stay empty instead of turning into a number. [1::2] gives start 1, no end
        // and step 2; [::] gives no bounds and step 1. A step of 0 is accepted here.
        selector.start = first;
        ++m_pos;
        skipBlanks();
        selector.end = parseInteger();
        skipBlanks();
        if (peek() == u':') {
            ++m_pos;
            skipBlanks();
            selector.step = parseInteger().value_or(1);
        }
    }

    int hexValue(qsizetype at) const
    {
        // Returns -1 when fewer than four units remain or one is not a hexadecimal digit; real
        // results lie in 0 to 0xFFFF, so the two cannot be confused. The cursor does not move,
        // which lets parseString look ahead. For 004A the result is 4 * 16 + 10 = 74.
        if (at + 4 > m_text.size())
            return -1;
        int value = 0;
        for (qsizetype i = at; i < at + 4; ++i) {
            const char16_t c = m_text[i].unicode();
            int digit;
            if (isDigit(c))
                digit = c - u'0';
            else if (c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    QString parseString()
    {
        // Returns the decoded text without its quotes and leaves the cursor after the closing one.
        // start is kept because an unterminated string is reported at its opening quote, not at
        // the end of the query.
        const qsizetype start = m_pos;
        const char16_t quote = peek();
        ++m_pos;
        QString value;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("Unterminated string"), start);
            const char16_t c = peek();
            if (c == quote) {
                ++m_pos;
                return value;
            }
            if (c < 0x20)
                fail(QStringLiteral("Unescaped control character in string"), m_pos);
            if (QChar::isSurrogate(c)) {
                // Both halves are taken in one step, so a low surrogate met at the top of the loop
                // has no partner. A high one at the very end fails too, as the 0xFFFF from peek(1)
                // is not a low surrogate.
                if (!QChar::isHighSurrogate(c) || !QChar::isLowSurrogate(peek(1)))
                    fail(QStringLiteral("Unpaired surrogate in string"), m_pos);
                value += QChar(c);
                value += QChar(peek(1));
                m_pos += 2;
                continue;
            }
            if (c != u'\\') {
                value += QChar(c);
                ++m_pos;
                continue;
            }
            const qsizetype escape = m_pos;
            // After a final backslash letter is 0xFFFF, which matches no case and no quote, so the
            // default branch reports it. The cursor has then moved past the end, which is why
            // errors use the saved escape offset.
            const char16_t letter = peek(1);
            m_pos += 2;
            switch (letter) {
            case u'b':
                value += QChar(u'\b');
                break;
            case u'f':
                value += QChar(u'\f');
                break;
            case u'n':
                value += QChar(u'\n');
                break;
            case u'r':
                value += QChar(u'\r');
                break;
            case u't':
                value += QChar(u'\t');
                break;
            case u'/':
            case u'\\':
                value += QChar(letter);
                break;
            case u'u': {
                const int unit = hexValue(m_pos);
                if (unit < 0)
                    fail(QStringLiteral("Invalid \\u escape: four hexadecimal digits must follow"), m_pos);
                m_pos += 4;
                if (QChar::isLowSurrogate(char16_t(unit)))
                    fail(QStringLiteral("Unpaired surrogate escape"), escape);
                if (QChar::isHighSurrogate(char16_t(unit))) {
                    const int low = peek() == u'\\' && peek(1) == u'u' ? hexValue(m_pos + 2) : -1;
                    if (low < 0 || !QChar::isLowSurrogate(char16_t(low)))
                        fail(QStringLiteral("Unpaired surrogate escape"), escape);
                    value += QChar(char16_t(unit));
                    value += QChar(char16_t(low));
                    m_pos += 6;
                    break;
                }
                value += QChar(char16_t(unit));
                break;
            }
            default:
                // Each kind of string escapes only its own quote.
                if (letter == quote) {
                    value += QChar(letter);
                    break;
                }
                fail(QStringLiteral("Invalid escape sequence"), escape);
            }
        }
    }

    // ---- filter expressions ----

    std::unique_ptr<Expr> makeExpr(Expr::Kind kind, qsizetype offset)
    {
        auto expr = std::make_unique<Expr>();
        expr->kind = kind;
        // The offset stays in the node because type checks run after the cursor has moved on, and
        // their errors should still point at the start of the expression.
        expr->offset = offset;
        return expr;
    }

    std::unique_ptr<Expr> parseOr()
    {
        // A single operand is returned as it is, with no wrapping node and no test check, because
        // it may be a value meant as a function argument. Once || appears, each operand must be a
        // test. a || b || c becomes one node with three operands, not nested pairs.
        std::unique_ptr<Expr> left = parseAnd();
        skipBlanks();
        if (!(peek() == u'|' && peek(1) == u'|'))
            return left;
        auto any = makeExpr(Expr::Kind::orExpr, left->offset);
        requireTest(*left);
        any->operands.push_back(std::move(left));
        while (peek() == u'|' && peek(1) == u'|') {
            m_pos += 2;
            skipBlanks();
            std::unique_ptr<Expr> right = parseAnd();
            requireTest(*right);
            any->operands.push_back(std::move(right));
            skipBlanks();
        }
        return any;
    }

    std::unique_ptr<Expr> parseAnd()
    {
        // Each operand of || is read here, so && binds tighter: a || b && c becomes an or of a and
        // (b && c). As in parseOr, a lone operand passes through unchecked.
        std::unique_ptr<Expr> left = parseBasic();
        skipBlanks();
        if (!(peek() == u'&' && peek(1) == u'&'))
            return left;
        auto all = makeExpr(Expr::Kind::andExpr, left->offset);
        requireTest(*left);
        all->operands.push_back(std::move(left));
        while (peek() == u'&' && peek(1) == u'&') {
            m_pos += 2;
            skipBlanks();
            std::unique_ptr<Expr> right = parseBasic();
            requireTest(*right);
            all->operands.push_back(std::move(right));
            skipBlanks();
        }
        return all;
    }

    std::optional<CompareOp> comparisonAhead()
    {
        // Looks without consuming; parseBasic advances by the operator's length. A lone '=' gives
        // nullopt and stays in the text, where the enclosing rule rejects it as an unexpected
        // character.
        const char16_t c = peek();
        const bool equals = peek(1) == u'=';
        if (c == u'=' && equals)
            return CompareOp::equal;
        if (c == u'!' && equals)
            return CompareOp::notEqual;
        if (c == u'<')
            return equals ? CompareOp::lessEqual : CompareOp::less;
        if (c == u'>')
            return equals ? CompareOp::greaterEqual : CompareOp::greater;
        return std::nullopt;
    }

    std::unique_ptr<Expr> parseParenthesised()
    {
        const qsizetype open = m_pos;
        const Nesting nesting(*this, open);
        ++m_pos;
        skipBlanks();
        std::unique_ptr<Expr> inner = parseOr();
        // Parentheses group logic and not values, so (1) fails even as a function argument. The
        // inner node is returned itself, leaving no sign of the parentheses in the tree.
        requireTest(*inner);
        skipBlanks();
        if (peek() != u')')
            fail(atEnd() ? QStringLiteral("Unclosed '('") : QStringLiteral("Expected ')'"),
                 atEnd() ? open : m_pos);
        ++m_pos;
        return inner;
    }

    std::unique_ptr<Expr> parseBasic()
    {
        const qsizetype start = m_pos;
        // '!' before '=' is not a negation but a comparison without its left side, which
        // parsePrimary then rejects.
        if (peek() == u'!' && peek(1) != u'=') {
            ++m_pos;
            skipBlanks();
            auto negation = makeExpr(Expr::Kind::notExpr, start);
            std::unique_ptr<Expr> operand;
            if (peek() == u'(') {
                operand = parseParenthesised();
            } else {
                // The operand is a primary, not another negation, so !!@.a fails here while
                // !(!@.a) is accepted.
                operand = parsePrimary();
                requireTest(*operand);
                skipBlanks();
                if (comparisonAhead())
                    fail(QStringLiteral("A comparison cannot follow '!' directly; write !(a == b)"), start);
            }
            negation->operands.push_back(std::move(operand));
            return negation;
        }
        if (peek() == u'(') {
            std::unique_ptr<Expr> inner = parseParenthesised();
            // This must be checked now: the returned node no longer shows that it was
            // parenthesised, so (@.a) == 1 would otherwise look like @.a == 1.
            skipBlanks();
            if (comparisonAhead())
                fail(QStringLiteral("Only values can be compared, not a parenthesised expression"), start);
            return inner;
        }
        std::unique_ptr<Expr> left = parsePrimary();
        skipBlanks();
        const std::optional<CompareOp> op = comparisonAhead();
        if (!op)
            return left;
        requireComparable(*left);
        // Only < and > are one unit long; the other operators take two.
        m_pos += (*op == CompareOp::less || *op == CompareOp::greater) ? 1 : 2;
        skipBlanks();
        if (peek() == u'(')
            fail(QStringLiteral("Only values can be compared, not a parenthesised expression"), m_pos);
        std::unique_ptr<Expr> right = parsePrimary();
        requireComparable(*right);
        // One comparison is read and no more. In a == b == c the second == stays unread, and the
        // enclosing filter, call or parenthesis fails on it.
        auto comparison = makeExpr(Expr::Kind::comparison, start);
        comparison->op = *op;
        comparison->operands.push_back(std::move(left));
        comparison->operands.push_back(std::move(right));
        return comparison;
    }

    // A literal, a query or a function call.
    std::unique_ptr<Expr> parsePrimary()
    {
        const qsizetype start = m_pos;
        const char16_t c = peek();
        if (c == u'$' || c == u'@') {
            auto expr = makeExpr(Expr::Kind::query, start);
            expr->query.relative = c == u'@';
            ++m_pos;
            // The embedded query ends at the first character that cannot start a segment, so an
            // operator, comma or closing bracket is left to the callers. It may contain filters of
            // its own, which brings the parser back to parseOr.
            parseSegments(expr->query);
            return expr;
        }
        if (c == u'\'' || c == u'"') {
            auto expr = makeExpr(Expr::Kind::literal, start);
            expr->literal.kind = Literal::Kind::string;
            expr->literal.text = parseString();
            return expr;
        }
        if (c == u'-' || isDigit(c))
            return parseNumber();
        if (c >= u'a' && c <= u'z') {
            while ((peek() >= u'a' && peek() <= u'z') || isDigit(peek()) || peek() == u'_')
                ++m_pos;
            const QStringView word = m_text.mid(start, m_pos - start);
            // The '(' must touch the name: in length (@.a) the word length is reported as an
            // unknown name. Without a '(' only the three literal words remain.
            if (peek() == u'(')
                return parseFunction(word, start);
            auto expr = makeExpr(Expr::Kind::literal, start);
            if (word == u"true")
                expr->literal.kind = Literal::Kind::boolTrue;
            else if (word == u"false")
                expr->literal.kind = Literal::Kind::boolFalse;
            else if (word == u"null")
                expr->literal.kind = Literal::Kind::null;
            else
                fail(QStringLiteral("Unknown name '%1': expected true, false, null or a function call")
                         .arg(word),
                     start);
            return expr;
        }
        if (atEnd())
            fail(QStringLiteral("Unexpected end of query: expected an expression"), m_pos);
        fail(QStringLiteral("Expected an expression: a query, a literal, a function, '!' or '('"), m_pos);
    }

    std::unique_ptr<Expr> parseNumber()
    {
        // The spelling is checked first and converted once at the end. Unlike parseInteger this
        // sets no range limit and allows a fraction and an exponent. Text and double are both
        // kept: 1.50e2 is stored as written, with the number 150.
        const qsizetype start = m_pos;
        if (peek() == u'-')
            ++m_pos;
        if (!isDigit(peek()))
            fail(QStringLiteral("Expected a digit after '-'"), m_pos);
        if (peek() == u'0' && isDigit(peek(1)))
            fail(QStringLiteral("Numbers cannot have leading zeros"), m_pos + 1);
        while (isDigit(peek()))
            ++m_pos;
        if (peek() == u'.') {
            ++m_pos;
            if (!isDigit(peek()))
                fail(QStringLiteral("Expected digits after decimal point"), m_pos);
            while (isDigit(peek()))
                ++m_pos;
        }
        if (peek() == u'e' || peek() == u'E') {
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (!isDigit(peek()))
                fail(QStringLiteral("Expected digits in exponent"), m_pos);
            while (isDigit(peek()))
                ++m_pos;
        }
        auto expr = makeExpr(Expr::Kind::literal, start);
        expr->literal.kind = Literal::Kind::number;
        expr->literal.text = m_text.mid(start, m_pos - start).toString();
        expr->literal.number = numberValue(expr->literal.text);
        return expr;
    }

    std::unique_ptr<Expr> parseFunction(QStringView name, qsizetype start)
    {
        auto expr = makeExpr(Expr::Kind::function, start);
        if (name == u"length")
            expr->function = Function::length;
        else if (name == u"count")
            expr->function = Function::count;
        else if (name == u"match")
            expr->function = Function::match;
        else if (name == u"search")
            expr->function = Function::search;
        else if (name == u"value")
            expr->function = Function::value;
        else
            fail(QStringLiteral("Unknown function '%1'").arg(name), start);
        // Each call takes one level for as long as its arguments are being read, so calls inside
        // calls add up. An unknown name has already failed by now, before its arguments are looked
        // at.
        const Nesting nesting(*this, start);
        ++m_pos; // (
        skipBlanks();
        // Empty parentheses are no syntax error; checkArguments reports them as a wrong number of
        // arguments.
        if (peek() != u')') {
            for (;;) {
                skipBlanks();
                // Arguments are read with the full expression grammar, so a misplaced test such as
                // length(@.a == 1) parses and is then refused by checkArguments with a message
                // naming the argument. After a comma another argument must follow.
                expr->operands.push_back(parseOr());
                skipBlanks();
                if (peek() == u',') {
                    ++m_pos;
                    continue;
                }
                if (peek() == u')')
                    break;
                fail(atEnd() ? QStringLiteral("Unclosed function call: expected ')'")
                             : QStringLiteral("Expected ',' or ')'"),
                     m_pos);
            }
        }
        ++m_pos; // )
        checkArguments(*expr);
        return expr;
    }

    void checkArguments(Expr &call)
    {
        const QString name = functionName(call.function);
        const bool twoArguments = call.function == Function::match || call.function == Function::search;
        const size_t wanted = twoArguments ? 2 : 1;
        if (call.operands.size() != wanted)
            fail(QStringLiteral("%1 takes %2")
                     .arg(name, twoArguments ? QStringLiteral("2 arguments") : QStringLiteral("1 argument")),
                 call.offset);
        // These two take any query, even one that selects several nodes: count(@.*) is accepted,
        // while length(@.*) is not, because its argument must be a single value.
        const bool nodesParameter = call.function == Function::count || call.function == Function::value;
        for (size_t i = 0; i < call.operands.size(); ++i) {
            const Expr &argument = *call.operands[i];
            if (nodesParameter) {
                if (argument.kind != Expr::Kind::query)
                    fail(QStringLiteral("The argument of %1 must be a query").arg(name), argument.offset);
            } else if (!isValue(argument)) {
                fail(QStringLiteral("Argument %1 of %2 must be a value: a literal, a singular query "
                                    "(names and indices only) or a function that returns a value")
                         .arg(i + 1)
                         .arg(name),
                     argument.offset);
            }
        }
        // The count check above ensures that operands[1] exists. A literal pattern is the same for
        // each node tested, so it is resolved once during parsing; a pattern taken from a query is
        // not known yet.
        if (twoArguments && call.operands[1]->kind == Expr::Kind::literal)
            resolveLiteralPattern(call);
    }

    static void resolveLiteralPattern(Expr &call)
    {
        // Set before the kind is tested, so it also holds for a literal such as 1. It says that
        // the pattern has been dealt with, not that a regex was compiled.
        call.regexResolved = true;
        const Literal &pattern = call.operands[1]->literal;
        if (pattern.kind != Literal::Kind::string)
            return;
        call.regex = compileIRegexp(pattern.text, call.function == Function::match);
    }

    static bool isValue(const Expr &expr)
    {
        switch (expr.kind) {
        case Expr::Kind::literal:
            return true;
        case Expr::Kind::query:
            return expr.query.singular();
        case Expr::Kind::function:
            return expr.type() == ExprType::value;
        // Comparisons and the logical nodes yield a truth result and cannot serve as value
        // arguments.
        default:
            return false;
        }
    }

    // Operands of &&, ||, ! and the whole filter: tests, not values.
    void requireTest(const Expr &expr) const
    {
        // Queries pass here whether singular or not, as do comparisons and logical nodes. Only
        // literals and functions with a value result are refused.
        if (expr.kind == Expr::Kind::literal)
            fail(QStringLiteral("A literal cannot stand alone as a test; compare it with something"),
                 expr.offset);
        if (expr.kind == Expr::Kind::function && expr.type() == ExprType::value)
            fail(QStringLiteral("%1 returns a value, which cannot stand alone as a test; compare it "
                                "with something")
                     .arg(functionName(expr.function)),
                 expr.offset);
    }

    void requireComparable(const Expr &expr) const
    {
        // Stricter on queries than requireTest: @.* is a fine test but cannot be compared. Logical
        // nodes need no check, since both sides of a comparison come from parsePrimary, which
        // builds only literals, queries and calls.
        if (expr.kind == Expr::Kind::query && !expr.query.singular())
            fail(QStringLiteral("Only singular queries (names and indices) can be compared; this one "
                                "can select several nodes"),
                 expr.offset);
        if (expr.kind == Expr::Kind::function && expr.type() != ExprType::value)
            fail(QStringLiteral("%1 returns a logical result, which cannot be compared")
                     .arg(functionName(expr.function)),
                 expr.offset);
    }

    // Counts the nesting of filters, parentheses and calls, so a query of
    // thousands of "(" fails instead of exhausting the stack.
    class Nesting
    {
    public:
        Nesting(Parser &parser, qsizetype offset)
            : m_parser(parser)
        {
            // Level 64 is allowed and level 65 fails; $[?((@.a))] reaches 3, one for the filter
            // and two for the parentheses. When fail throws here the destructor does not run, so
            // the count stays raised, which does no harm as the parse ends with that exception.
            if (++m_parser.m_depth > maxDepth)
                m_parser.fail(
                    QStringLiteral("The query is nested too deeply (more than %1 levels)").arg(maxDepth),
                    offset);
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };
    static constexpr int maxDepth = 64;

    QStringView m_text;
    qsizetype m_pos = 0;
    // Number of Nesting guards now alive, shared by filters, parentheses and calls, so mixing them
    // does not get round the limit.
    int m_depth = 0;
};

} // namespace

std::shared_ptr<const Query> parseQuery(const QString &text)
{
    // A new Parser for each call starts with cursor and depth at zero, and text stays alive for as
    // long as the parser views it.
    return Parser(text).parse();
}

} // namespace dexaro::jsonpath
