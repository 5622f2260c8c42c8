/*
 * Turns the text of a regular expression into a tree of nodes, plus tables of character classes
 * and group names, by recursive descent. The source is split into characters and scanned once for
 * groups, since a reference may point forwards; then disjunctions, alternatives, terms and
 * quantifiers call one another while moving one shared position. Methods that try a form and fail
 * put the position back, so a caller can read the same text another way. Syntax errors are
 * exceptions that end the parse. Names are resolved after the tree is complete, and each node
 * takes the flags in force where it was read.
 */
#include "core/regex/Parser.h"

#include "core/regex/UnicodeData.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace dexaro::ecma {
namespace {

using NodePtr = std::unique_ptr<Node>;
// Lies above 0x10FFFF, so it can't equal a character of the source. It also serves as the failure
// result of the hex and Unicode escape readers.
constexpr char32_t endOfInput = 0xFFFFFFFF;
// Stands for a missing upper limit in a repeat. As it is below every valid minimum, code comparing
// max with min has to test for it first.
constexpr int unbounded = -1;
// Every pass over the tree recurses along groups, so their depth is bounded
// far below what any thread's stack can take.
constexpr int maxNesting = 400;

// Throws without a position; parse() catches the error on its way out and fills in the offset.
// Since it doesn't return, the callers need no break or return after it.
[[noreturn]] void fail(const char *description)
{
    throw SyntaxError{QString::fromLatin1(description)};
}

bool isSyntaxCharacter(char32_t c)
{
    switch (c) {
    case '^':
    case '$':
    case '\\':
    case '.':
    case '*':
    case '+':
    case '?':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '|':
        return true;
    default:
        return false;
    }
}

bool isDecimalDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}
bool isOctalDigit(char32_t c)
{
    return c >= '0' && c <= '7';
}
bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Accepts both letter cases. The -1 for other characters, endOfInput included, is what ends the
// digit loops.
int hexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

NodePtr makeNode(Node::Kind kind)
{
    return std::make_unique<Node>(kind);
}

NodePtr makeCharacter(char32_t c)
{
    NodePtr node = makeNode(Node::Kind::character);
    node->character = c;
    return node;
}

// One atom of a character class: a single character or a set (\d, \p{..}).
struct ClassAtom
{
    // Tells which of the two fields below counts: the set when true, the character when false.
    bool isSet = false;
    char32_t character = 0;
    CharSet set;
};

// The value of a class under the v flag: single characters and sequences
// of other lengths (from \q{...} and properties of strings).
struct ClassValue
{
    CharSet characters;
    std::set<std::u32string> strings;
    bool mayContainStrings = false; // decided by the syntax alone, as negation requires
};

bool isClassSetSyntaxCharacter(char32_t c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' || c == '-' ||
           c == '\\' || c == '|';
}

// Under the v flag these may be escaped with a backslash although they are not syntax characters,
// so `\&` is read as a plain "&".
bool isClassSetReservedPunctuator(char32_t c)
{
    return c == '&' || c == '-' || c == '!' || c == '#' || c == '%' || c == ',' || c == ':' || c == ';' ||
           c == '<' || c == '=' || c == '>' || c == '@' || c == '`' || c == '~';
}

// True for two equal characters in a row, as in "&&" or "!!"; one of them alone is an ordinary
// character. "-" is not in the list because isClassSetSyntaxCharacter already refuses it
// unescaped.
bool isClassSetReservedDoublePunctuator(char32_t c, char32_t following)
{
    static const std::u32string doubled = U"&!#$%*+,.:;<=>?@^`~";
    return c == following && doubled.find(c) != std::u32string::npos;
}

// Holds the state of one parse. The result is moved out of m_pattern at the end, so an object
// serves for a single call of parse().
class Parser
{
public:
    Parser(const QString &source, bool unicode, bool ignoreCase, bool unicodeSets, bool multiline,
           bool dotAll)
        : m_unicode(unicode || unicodeSets)
        , m_sets(unicodeSets)
        , m_ignoreCase(ignoreCase)
        , m_multiline(multiline)
        , m_dotAll(dotAll)
    {
        // The v flag implies Unicode mode, so the parameter is widened to match the member before
        // the loop uses it.
        unicode = m_unicode;
        for (qsizetype i = 0; i < source.size(); ++i) {
            const char32_t unit = source.at(i).unicode();
            // In Unicode mode a surrogate pair becomes one character, so that a quantifier or
            // class range applies to the whole of it. A lone surrogate, and every unit outside
            // Unicode mode, stays an element of its own.
            if (unicode && QChar::isHighSurrogate(unit) && i + 1 < source.size() &&
                QChar::isLowSurrogate(source.at(i + 1).unicode())) {
                m_chars.push_back(QChar::surrogateToUcs4(unit, source.at(i + 1).unicode()));
                ++i;
            } else {
                m_chars.push_back(unit);
            }
        }
        // Needs m_chars filled and m_sets set, and has to run before parse(), which sizes the name
        // table by the count found here.
        prescan();
        // In Unicode mode `\k` has to be a named reference even when the pattern has no named
        // group; otherwise it is one only if prescan() saw such a group.
        m_namedGroups = m_namedGroups || unicode;
    }

    Pattern parse()
    {
        // Entry 0 belongs to the whole match and keeps no name, so a group number can be used
        // directly as the index.
        m_pattern.names.assign(static_cast<size_t>(m_totalCaptures) + 1, QString());
        NodePtr root;
        try {
            root = parseDisjunction();
            if (!atEnd()) // only a ')' stops a top-level disjunction
                fail("Unmatched ')'");
        } catch (SyntaxError &error) {
            // The position is wherever reading stopped, which may be past the end; unitOffset()
            // clamps it and converts it to UTF-16 units.
            error.offset = unitOffset(m_pos);
            throw;
        }
        // Has to wait for the whole tree, because `\k<a>(?<a>x)` refers to a group whose name is
        // entered later.
        resolveNames(*root);
        // Covers the outermost nodes, such as a top-level sequence or repeat, which no enclosing
        // group has stamped. By now the flags are back at their initial values, as each group
        // restores them.
        stampFlags(*root);
        m_pattern.root = std::move(root);
        m_pattern.captureCount = m_captures;
        return std::move(m_pattern);
    }

private:
    // Counts capturing groups and notices group names before parsing, since
    // \N and \k<name> may refer to groups further on.
    void prescan()
    {
        int classDepth = 0; // classes nest only under the v flag
        for (size_t i = 0; i < m_chars.size(); ++i) {
            const char32_t c = m_chars[i];
            if (c == '\\') {
                // Skips the escaped character, so that `\(` opens no group and `\]` closes no
                // class.
                ++i;
            } else if (classDepth > 0) {
                if (c == ']')
                    --classDepth;
                else if (c == '[' && m_sets)
                    ++classDepth;
            } else if (c == '[') {
                classDepth = 1;
            } else if (c == '(') {
                if (at(i + 1) != '?') {
                    ++m_totalCaptures;
                } else if (at(i + 2) == '<' && at(i + 3) != '=' && at(i + 3) != '!') {
                    ++m_totalCaptures;
                    m_namedGroups = true;
                }
            }
        }
    }

    // Gives endOfInput for any index past the end, so lookahead needs no bounds check of its own.
    char32_t at(size_t index) const { return index < m_chars.size() ? m_chars[index] : endOfInput; }
    char32_t peek(size_t ahead = 0) const { return at(m_pos + ahead); }
    // The UTF-16 offset of character `index` (astral characters are one
    // character in Unicode mode).
    qsizetype unitOffset(size_t index) const
    {
        const size_t end = std::min(index, m_chars.size());
        qsizetype offset = 0;
        for (size_t i = 0; i < end; ++i)
            offset += m_chars[i] > 0xFFFF ? 2 : 1;
        return offset;
    }
    bool atEnd() const { return m_pos >= m_chars.size(); }
    // Advances even at the end of the input, so m_pos can exceed the size. That is why atEnd()
    // compares with >= and unitOffset() clamps.
    char32_t next() { return at(m_pos++); }
    bool eat(char32_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Reads alternatives up to a ")" or the end and leaves the ")" for the caller. A lone
    // alternative is returned as it is, so an alternation node made here has at least two
    // children.
    NodePtr parseDisjunction()
    {
        // Each disjunction gets a number of its own, which tells apart two neighbouring groups at
        // the same depth. The entry must be popped on both ways out, or later group names would be
        // recorded at a wrong place.
        m_alternatives.emplace_back(m_disjunctions++, 0);
        NodePtr first = parseAlternative();
        if (peek() != '|') {
            m_alternatives.pop_back();
            return first;
        }
        NodePtr alternation = makeNode(Node::Kind::alternation);
        alternation->children.push_back(std::move(first));
        while (eat('|')) {
            // Moves on before the alternative is parsed, so that the names inside it are recorded
            // under the new index. Nested disjunctions have popped their entries by then, so
            // back() is this one.
            ++m_alternatives.back().second;
            alternation->children.push_back(parseAlternative());
        }
        m_alternatives.pop_back();
        return alternation;
    }

    // Two groups may share a name when they stand in different alternatives
    // of one disjunction, so that at most one of them takes part in a match.
    static bool inDifferentAlternatives(const std::vector<std::pair<int, int>> &a,
                                        const std::vector<std::pair<int, int>> &b)
    {
        // Looks for the first step where the two paths part. In `(?<a>x)|(?<a>y)` the paths are
        // (0,0) and (0,1): same disjunction, other alternative, so true. In
        // `(?:(?<a>x))(?:(?<a>y))` they part at (1,0) and (2,0), two different disjunctions that
        // can both match, so false. If one path is the beginning of the other, or they are equal,
        // the groups can also match together.
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            if (a[i] == b[i])
                continue;
            return a[i].first == b[i].first;
        }
        return false;
    }

    NodePtr parseAlternative()
    {
        NodePtr sequence = makeNode(Node::Kind::sequence);
        while (!atEnd() && peek() != '|' && peek() != ')')
            parseTerm(sequence->children);
        // A single term needs no wrapper. An empty alternative, as in `a|`, stays a sequence
        // without children.
        if (sequence->children.size() == 1)
            return std::move(sequence->children.front());
        return sequence;
    }

    // Reads one atom with its quantifier, if any, and appends the result. Every path either moves
    // the position forward or throws, which keeps the loop in parseAlternative() finite.
    void parseTerm(std::vector<NodePtr> &terms)
    {
        // Taken before the atom is read, so that the difference afterwards gives the groups inside
        // it.
        const int capturesBefore = m_captures;
        bool quantifiable = true;
        bool lookbehind = false;
        NodePtr atom;
        const char32_t c = peek();
        switch (c) {
        case '^':
        case '$':
            ++m_pos;
            atom = makeNode(Node::Kind::assertion);
            atom->assertion = c == '^' ? AssertionKind::inputStart : AssertionKind::inputEnd;
            quantifiable = false;
            break;
        case '(':
            atom = parseGroup(quantifiable, lookbehind);
            break;
        // A quantifier belongs to the term before it and is read along with that term. Meeting one
        // here means there is nothing in front of it, as in `*a` or `a**`.
        case '*':
        case '+':
        case '?':
            fail("Nothing to repeat");
        case '{': {
            // A well-formed quantifier such as `{2}` at this place is an error. Anything else,
            // such as `{x`, is a literal brace outside Unicode mode, so the position goes back and
            // just the brace is taken.
            size_t save = m_pos;
            int min = 0, max = 0;
            if (parseBracedQuantifier(min, max))
                fail("Nothing to repeat");
            m_pos = save;
            if (m_unicode)
                fail("Lone quantifier brackets");
            ++m_pos;
            atom = makeCharacter('{');
            break;
        }
        case '}':
        case ']':
            if (m_unicode)
                fail("Lone quantifier brackets");
            ++m_pos;
            atom = makeCharacter(c);
            break;
        case '[':
            atom = parseClass();
            break;
        case '.':
            ++m_pos;
            atom = makeNode(Node::Kind::any);
            break;
        case '\\':
            // The word boundaries are handled here because they are assertions and take no
            // quantifier, unlike what parseAtomEscape() returns.
            if (peek(1) == 'b' || peek(1) == 'B') {
                m_pos += 2;
                atom = makeNode(Node::Kind::assertion);
                atom->assertion =
                    m_chars[m_pos - 1] == 'b' ? AssertionKind::wordBoundary : AssertionKind::notWordBoundary;
                quantifiable = false;
            } else {
                atom = parseAtomEscape();
            }
            break;
        default:
            ++m_pos;
            atom = makeCharacter(c);
            break;
        }
        // Must come before the next term is read and, for a group, after parseGroup() has restored
        // the outer flags. The group node so takes the flags around it, while its contents keep
        // those from inside.
        stampFlags(*atom);
        // A half-open range of group numbers. In `(x)((y)z)` the second atom starts with one group
        // counted and ends with three, giving 2 and 4: groups 2 and 3. An atom without groups gets
        // two equal values.
        atom->firstCapture = capturesBefore + 1;
        atom->lastCapture = m_captures + 1;
        parseQuantifier(atom, quantifiable, lookbehind);
        terms.push_back(std::move(atom));
    }

    // Wraps the atom in a repeat node if a quantifier follows, replacing the caller's pointer;
    // otherwise the atom is left alone.
    void parseQuantifier(NodePtr &atom, bool quantifiable, bool lookbehind)
    {
        int min = 0, max = 0;
        const size_t start = m_pos;
        switch (peek()) {
        case '*':
            ++m_pos;
            min = 0;
            max = unbounded;
            break;
        case '+':
            ++m_pos;
            min = 1;
            max = unbounded;
            break;
        case '?':
            ++m_pos;
            min = 0;
            max = 1;
            break;
        case '{':
            if (!parseBracedQuantifier(min, max)) {
                if (m_unicode)
                    fail("Incomplete quantifier");
                // Something like `a{,5}` is no quantifier. Outside Unicode mode the brace is given
                // back, and the next call of parseTerm() reads it as a literal.
                m_pos = start;
                return;
            }
            break;
        default:
            return;
        }
        // A lookbehind takes no quantifier in either mode, whereas a lookahead may have one
        // outside Unicode mode; hence the two separate conditions.
        if (lookbehind)
            fail("Invalid quantifier");
        if (!quantifiable)
            fail(atom->kind == Node::Kind::look ? "Invalid quantifier" : "Nothing to repeat");
        NodePtr repeat = makeNode(Node::Kind::repeat);
        repeat->min = min;
        repeat->max = max;
        // A "?" right after the quantifier makes it lazy. It has to be consumed here, or it would
        // be read as a quantifier with nothing to repeat.
        repeat->greedy = !eat('?');
        repeat->firstCapture = atom->firstCapture;
        repeat->lastCapture = atom->lastCapture;
        repeat->children.push_back(std::move(atom));
        atom = std::move(repeat);
    }

    // {n}, {n,} or {n,m}; leaves the position after it. Large numbers are
    // clamped, as every engine does.
    bool parseBracedQuantifier(int &min, int &max)
    {
        if (!eat('{'))
            return false;
        if (!isDecimalDigit(peek()))
            return false;
        // `{3}` gives 3 and 3, `{3,}` gives 3 and unbounded, `{3,5}` gives 3 and 5. On a false
        // result the position may be past the brace, so the callers restore it.
        min = parseClampedNumber();
        max = min;
        if (eat(',')) {
            max = isDecimalDigit(peek()) ? parseClampedNumber() : unbounded;
        }
        if (!eat('}'))
            return false;
        if (max != unbounded && max < min)
            fail("numbers out of order in {} quantifier");
        return true;
    }

    int parseClampedNumber()
    {
        long long value = 0;
        while (isDecimalDigit(peek())) {
            // Clamping at each step keeps the product within long long however many digits follow.
            // The digits are still consumed, so 99999999999 is read to its end and yields
            // 2147483647.
            value = std::min<long long>(value * 10 + (next() - '0'), std::numeric_limits<int>::max());
        }
        return static_cast<int>(value);
    }

    // Reads a group from its "(" through its ")". The two output parameters are changed just for
    // lookarounds, so the caller has to set their defaults first.
    NodePtr parseGroup(bool &quantifiable, bool &lookbehind)
    {
        ++m_pos; // (
        // Counted together with nested classes under the v flag. The 400th level is accepted and
        // the next one fails.
        if (++m_depth > maxNesting)
            fail("Groups nested too deeply");
        NodePtr group;
        // Kept so that modifiers such as `(?i:...)` end with their group. Without the restore
        // below they would leak into the terms that follow.
        const bool ignoreCase = m_ignoreCase, multiline = m_multiline, dotAll = m_dotAll;
        if (eat('?')) {
            const char32_t kind = next();
            if (kind == ':') {
                group = makeNode(Node::Kind::group);
            } else if (kind == 'i' || kind == 'm' || kind == 's' || kind == '-') {
                // Steps back so that parseModifiers() sees the first letter or dash itself.
                --m_pos;
                parseModifiers(m_ignoreCase, m_multiline, m_dotAll);
                group = makeNode(Node::Kind::group);
            } else if (kind == '=' || kind == '!') {
                group = makeNode(Node::Kind::look);
                group->negative = kind == '!';
                // Outside Unicode mode a lookahead may be repeated, as in `(?=a)*`, which old
                // patterns on the web rely on.
                quantifiable = !m_unicode;
            } else if (kind == '<' && (peek() == '=' || peek() == '!')) {
                group = makeNode(Node::Kind::look);
                group->behind = true;
                group->negative = next() == '!';
                lookbehind = true;
            } else if (kind == '<') {
                const QString name = parseGroupName();
                // The same name is accepted again if it is in a different alternative from every
                // earlier use. The place is recorded before the group's own contents are parsed,
                // so a group nested in this one can't reuse its name.
                for (const auto &[existing, where] : m_namedGroupPlaces)
                    if (existing == name && !inDifferentAlternatives(where, m_alternatives))
                        fail("Duplicate capture group name");
                m_namedGroupPlaces.emplace_back(name, m_alternatives);
                group = makeNode(Node::Kind::group);
                group->capture = ++m_captures;
                m_pattern.names[static_cast<size_t>(group->capture)] = name;
            } else {
                fail("Invalid group");
            }
        } else {
            group = makeNode(Node::Kind::group);
            // Numbers follow the order of the opening parentheses, since the number is taken
            // before the contents are parsed.
            group->capture = ++m_captures;
        }
        group->children.push_back(parseDisjunction());
        // The sequence or alternation directly inside has no flags yet. It must get them before
        // the modifiers are undone in the next lines.
        stampFlags(*group->children.front());
        m_ignoreCase = ignoreCase;
        m_multiline = multiline;
        m_dotAll = dotAll;
        if (!eat(')'))
            fail("Unterminated group");
        --m_depth;
        return group;
    }

    // The name of (?<name>...) or \k<name>, after the "<", through the ">".
    QString parseGroupName()
    {
        QString name;
        bool first = true;
        for (;;) {
            char32_t c = next();
            // A ">" as the first character falls through to the identifier check and fails there,
            // so `(?<>x)` is an error.
            if (c == '>' && !first)
                return name;
            if (c == '\\') {
                if (next() != 'u')
                    fail("Invalid capture group name");
                c = parseUnicodeEscapeBody(true);
                if (c == endOfInput)
                    fail("Invalid capture group name");
            } else if (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(peek())) {
                c = QChar::surrogateToUcs4(c, next());
            }
            if (c == endOfInput || !(first ? isIdentifierStart(c) : isIdentifierPart(c)))
                fail("Invalid capture group name");
            name += QString::fromUcs4(&c, 1);
            first = false;
        }
    }

    // After "\u": XXXX, a surrogate pair of two such escapes, or {X...}
    // (the braces only where allowed). endOfInput when malformed.
    char32_t parseUnicodeEscapeBody(bool bracesAllowed)
    {
        const size_t start = m_pos;
        if (bracesAllowed && eat('{')) {
            char32_t value = 0;
            bool any = false;
            while (hexValue(peek()) >= 0) {
                value = value * 16 + static_cast<char32_t>(hexValue(next()));
                any = true;
                if (value > 0x10FFFF)
                    break;
            }
            if (any && value <= 0x10FFFF && eat('}'))
                return value;
            m_pos = start;
            return endOfInput;
        }
        const char32_t lead = parseHexDigits(4);
        if (lead == endOfInput) {
            m_pos = start;
            return endOfInput;
        }
        if (bracesAllowed && QChar::isHighSurrogate(lead) && peek() == '\\' && peek(1) == 'u') {
            const size_t afterLead = m_pos;
            m_pos += 2;
            const char32_t trail = parseHexDigits(4);
            if (trail != endOfInput && QChar::isLowSurrogate(trail))
                return QChar::surrogateToUcs4(lead, trail);
            m_pos = afterLead;
        }
        return lead;
    }

    // Looks at all digits first and advances once they are all valid, so a failure consumes
    // nothing.
    char32_t parseHexDigits(int count)
    {
        char32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const int digit = hexValue(peek(static_cast<size_t>(i)));
            if (digit < 0)
                return endOfInput;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        m_pos += static_cast<size_t>(count);
        return value;
    }

    // Appends the set to the pattern's class table and keeps its index in the node. Inversion and
    // the case flag are stored beside the set rather than applied to it; the flag must be the one
    // in force here, so call this while the class is being read.
    NodePtr makeSet(const CharSet &set, bool inverted = false)
    {
        NodePtr node = makeNode(Node::Kind::characterClass);
        node->classIndex = static_cast<int>(m_pattern.classes.size());
        m_pattern.classes.push_back({set, inverted, m_ignoreCase});
        return node;
    }

    // Gives the flags in force to the nodes of a term that have none yet
    // (those inside a modifier group got theirs while it was parsed).
    void stampFlags(Node &node) const
    {
        // A stamped node has a fully stamped subtree, so the walk can stop. This also keeps the
        // inner flags of `(?i:a)b` from being overwritten when the outer sequence is stamped.
        if (node.flagsSet)
            return;
        node.flagsSet = true;
        node.ignoreCase = m_ignoreCase;
        node.multiline = m_multiline;
        node.dotAll = m_dotAll;
        for (const NodePtr &child : node.children)
            stampFlags(*child);
    }

    // After "(?": the letters of (?ims-ims:...) through the colon. Each of
    // i, m and s at most once, and at least one letter.
    void parseModifiers(bool &ignoreCase, bool &multiline, bool &dotAll)
    {
        QString added, removed;
        bool dash = false;
        for (;;) {
            // At the end of the input this gives endOfInput, which fails the letter check below
            // and so ends the loop.
            const char32_t c = next();
            if (c == ':')
                break;
            if (c == '-') {
                if (dash)
                    fail("Multiple dashes in flag group");
                dash = true;
                continue;
            }
            if (c != 'i' && c != 'm' && c != 's')
                fail("Invalid flag group");
            const QChar letter(static_cast<char16_t>(c));
            // Checking both lists refuses `(?i-i:` as well as `(?ii:`, so a letter is either added
            // or removed and the order of the two tests in apply() doesn't matter.
            if (added.contains(letter) || removed.contains(letter))
                fail("Repeated flag in flag group");
            (dash ? removed : added) += letter;
        }
        if (dash && added.isEmpty() && removed.isEmpty())
            fail("Invalid flag group");
        // A letter that isn't mentioned leaves its flag as it was outside the group: `(?i-s:`
        // turns i on and s off and keeps m.
        auto apply = [&](char letter, bool &flag) {
            if (added.contains(QLatin1Char(letter)))
                flag = true;
            if (removed.contains(QLatin1Char(letter)))
                flag = false;
        };
        apply('i', ignoreCase);
        apply('m', multiline);
        apply('s', dotAll);
    }

    // \d \D \s \S \w \W, and \p \P in Unicode mode, read from the letter
    // after the backslash; false (nothing read) when it is none of them.
    bool parseClassEscape(CharSet &set)
    {
        const char32_t c = peek();
        // Outside Unicode mode `\p` is no class escape; it ends up as a literal "p" in
        // parseCharacterEscape().
        if ((c == 'p' || c == 'P') && !m_unicode)
            return false;
        if (c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W' || c == 'p' || c == 'P')
            ++m_pos;
        switch (c) {
        case 'd':
            set = digitSet();
            return true;
        case 'D':
            set = digitSet().complemented();
            return true;
        case 's':
            set = spaceSet();
            return true;
        case 'S':
            set = spaceSet().complemented();
            return true;
        case 'w':
            // The set for `\w` depends on the flags in force, so inside `(?i:...)` it can differ
            // from the one outside.
            set = wordSet(m_unicode, m_ignoreCase);
            return true;
        case 'W':
            set = wordSet(m_unicode, m_ignoreCase).complemented();
            return true;
        case 'p':
        case 'P':
            set = parseProperty();
            if (c == 'P')
                set = set.complemented();
            return true;
        default:
            return false;
        }
    }

    // Reads `{Name}` or `{Name=Value}` after the "p" or "P". Spaces, a second "=" and a missing
    // "}" all fail at the character check, and an unknown name is a syntax error.
    CharSet parseProperty()
    {
        if (!eat('{'))
            fail("Invalid property name");
        QString name, value;
        bool hasValue = false;
        for (;;) {
            const char32_t c = next();
            if (c == '}')
                break;
            if (c == '=' && !hasValue) {
                hasValue = true;
                value = QStringLiteral("");
                continue;
            }
            if (!(isAsciiLetter(c) || isDecimalDigit(c) || c == '_'))
                fail("Invalid property name");
            (hasValue ? value : name) += QChar(static_cast<char16_t>(c));
        }
        if (name.isEmpty() || (hasValue && value.isEmpty()))
            fail("Invalid property name");
        std::optional<CharSet> set = propertySet(name, hasValue ? value : QString());
        if (!set)
            fail("Invalid property name");
        return *set;
    }

    NodePtr parseAtomEscape()
    {
        ++m_pos; // backslash
        if (atEnd())
            fail("\\ at end of pattern");
        const char32_t c = peek();
        CharSet set;
        // Under the v flag a property may stand for strings as well as characters, so the result
        // can be an alternation instead of a plain class.
        if (m_sets) {
            ClassValue value;
            if (parseSetEscape(value))
                return makeSetNode(std::move(value));
        } else if (parseClassEscape(set)) {
            return makeSet(set);
        }
        if (c >= '1' && c <= '9') {
            const size_t start = m_pos;
            const int number = parseClampedNumber();
            // Compared with the count for the whole pattern, so a reference to a later group is
            // accepted. With one group, `\1` is a reference, while `\12` is reread outside Unicode
            // mode as an octal escape, 1 * 8 + 2 = 10, a line feed.
            if (number <= m_totalCaptures) {
                NodePtr reference = makeNode(Node::Kind::backReference);
                reference->capture = number;
                return reference;
            }
            if (m_unicode)
                fail("Invalid escape");
            m_pos = start;
            // 8 and 9 are no octal digits, so they stand for themselves. One digit is taken: `\81`
            // is "8" followed by a literal "1".
            if (c >= '8') {
                ++m_pos;
                return makeCharacter(c);
            }
            return makeCharacter(parseLegacyOctal());
        }
        // Without named groups outside Unicode mode, `\k` falls through and is a literal "k".
        if (c == 'k' && m_namedGroups) {
            ++m_pos;
            if (!eat('<'))
                fail("Invalid named reference");
            NodePtr reference = makeNode(Node::Kind::backReference);
            reference->referenceName = parseGroupName();
            return reference;
        }
        return makeCharacter(parseCharacterEscape(false));
    }

    // Expects an octal digit at the position and takes up to three, keeping the value at 255 or
    // below. `\377` goes 3, 31, 255. `\400` goes 4, 32 and stops, leaving the last 0 as a literal.
    char32_t parseLegacyOctal()
    {
        char32_t value = next() - '0';
        if (isOctalDigit(peek())) {
            value = value * 8 + (next() - '0');
            if (value < 32 && isOctalDigit(peek())) // the first digit was 0-3
                value = value * 8 + (next() - '0');
        }
        return value;
    }

    // The escapes shared by atoms and classes; m_pos is at the character
    // after the backslash.
    char32_t parseCharacterEscape(bool inClass)
    {
        const char32_t c = next();
        switch (c) {
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'v':
            return '\v';
        case 'f':
            return '\f';
        case 'r':
            return '\r';
        case 'c': {
            const char32_t letter = peek();
            if (isAsciiLetter(letter) ||
                (inClass && !m_unicode && (isDecimalDigit(letter) || letter == '_'))) {
                ++m_pos;
                // The low five bits give the control character: "J" is 74, and 74 % 32 = 10, a
                // line feed. The same sum covers the digits and "_" allowed in classes outside
                // Unicode mode.
                return letter % 32;
            }
            if (m_unicode)
                fail("Invalid Unicode escape");
            --m_pos; // the backslash stands for itself, "c" is read next
            return '\\';
        }
        // `\0` is the null character unless a digit follows. Then it is an octal escape outside
        // Unicode mode, and the step back lets parseLegacyOctal() read the 0 as its first digit.
        case '0':
            if (!isDecimalDigit(peek()))
                return 0;
            if (m_unicode)
                fail(inClass ? "Invalid class escape" : "Invalid decimal escape");
            --m_pos;
            return parseLegacyOctal();
        case 'x': {
            const char32_t value = parseHexDigits(2);
            if (value != endOfInput)
                return value;
            if (m_unicode)
                fail("Invalid escape");
            // A malformed `\x` is a literal "x" outside Unicode mode. Nothing after it was
            // consumed, so `\xZZ` goes on with "Z", "Z".
            return 'x';
        }
        case 'u': {
            const char32_t value = parseUnicodeEscapeBody(m_unicode);
            if (value != endOfInput)
                return value;
            if (m_unicode)
                fail("Invalid Unicode escape");
            return 'u';
        }
        default:
            break;
        }
        // Unicode mode refuses a backslash before a character that has no need of it; outside it,
        // such a character stands for itself.
        if (m_unicode) {
            if (isSyntaxCharacter(c) || c == '/' || (inClass && c == '-'))
                return c;
            fail("Invalid escape");
        }
        // Reached from classes, as parseAtomEscape() has already dealt with `\k` in a pattern that
        // has named groups.
        if (c == 'k' && m_namedGroups)
            fail("Invalid escape");
        return c;
    }

    // Under the v flag and i, every operand is case folded first, and a
    // complement is taken among the folded characters.
    CharSet foldedOperand(const CharSet &set) const { return m_ignoreCase ? simpleFolded(set) : set; }
    CharSet complementOperand(const CharSet &folded) const
    {
        // With i, the operand K is folded to k. A plain complement of that would contain "K"
        // again, so the complement is taken from the folded characters alone.
        return m_ignoreCase ? foldedCharacters().subtracted(folded) : folded.complemented();
    }

    // \d \D \s \S \w \W \p{..} \P{..} under the v flag (m_pos after the
    // backslash); false when the letter is none of them.
    bool parseSetEscape(ClassValue &value)
    {
        const char32_t c = peek();
        // Tries the properties of strings first. When the name is not one of them, the position
        // goes back and parseProperty() reads the name afresh.
        if (c == 'p' && peek(1) == '{') {
            const size_t start = m_pos;
            m_pos += 2;
            QString name;
            while (isAsciiLetter(peek()) || isDecimalDigit(peek()) || peek() == '_')
                name += QChar(static_cast<char16_t>(next()));
            std::vector<std::u32string> strings;
            CharSet characters;
            if (eat('}') && propertyOfStrings(name, characters, strings)) {
                value.characters = foldedOperand(characters);
                for (std::u32string &string : strings)
                    value.strings.insert(foldedString(std::move(string)));
                // Set whatever the strings turn out to be, because negation is judged by the form
                // of the class and not by its contents.
                value.mayContainStrings = true;
                return true;
            }
            m_pos = start;
        }
        if (!(c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W' || c == 'p' || c == 'P'))
            return false;
        CharSet set;
        const bool negative = c == 'D' || c == 'S' || c == 'W' || c == 'P';
        ++m_pos;
        if (c == 'd' || c == 'D')
            set = digitSet();
        else if (c == 's' || c == 'S')
            set = spaceSet();
        else if (c == 'w' || c == 'W')
            set = wordSet(true, m_ignoreCase);
        else
            set = parseProperty();
        // Folding comes before the complement, as complementOperand() expects an already folded
        // set.
        set = foldedOperand(set);
        value.characters = negative ? complementOperand(set) : set;
        return true;
    }

    // Folds character by character, so the length is unchanged and a string of one character
    // remains one.
    std::u32string foldedString(std::u32string string) const
    {
        if (m_ignoreCase)
            for (char32_t &c : string)
                c = canonicalize(c, true);
        return string;
    }

    // A ClassSetCharacter: a literal, an escape, or \b.
    char32_t parseSetCharacter()
    {
        const char32_t c = peek();
        if (c == endOfInput)
            fail("Unterminated character class");
        // The backslash forms come first because an escape is what makes the characters refused
        // below acceptable.
        if (c == '\\') {
            ++m_pos;
            const char32_t escape = peek();
            if (escape == 'b') {
                ++m_pos;
                return '\b';
            }
            if (isClassSetReservedPunctuator(escape)) {
                ++m_pos;
                return escape;
            }
            if (escape == endOfInput)
                fail("\\ at end of pattern");
            return parseCharacterEscape(true);
        }
        // A doubled punctuator is refused here, while a single one, as in `[a&b]`, is a literal. A
        // bare "-" fails at the next check, so `[a-]` is an error under the v flag although it is
        // allowed without it.
        if (isClassSetReservedDoublePunctuator(c, peek(1)))
            fail("Invalid set operation in character class");
        if (isClassSetSyntaxCharacter(c))
            fail("Invalid character in character class");
        ++m_pos;
        return c;
    }

    // A nested class, \q{...}, a class escape or a character; with
    // `rangeAllowed` also a range of characters.
    ClassValue parseSetOperand(bool rangeAllowed, bool &wasRange)
    {
        wasRange = false;
        ClassValue value;
        if (eat('[')) {
            // A nested class shares the depth limit with the groups, as it recurses through
            // parseSetContents() in the same way.
            if (++m_depth > maxNesting)
                fail("Groups nested too deeply");
            const bool negated = eat('^');
            value = parseSetContents(negated);
            --m_depth;
            return value;
        }
        if (peek() == '\\' && peek(1) == 'q' && peek(2) == '{') {
            m_pos += 3;
            std::u32string string;
            for (;;) {
                const bool closed = eat('}');
                // Each "|" or the closing "}" finishes one string. `\q{abc|d|}` gives the string
                // "abc", the character "d" and the empty string. One-character strings go to the
                // characters, so `[^\q{d}]` is still allowed.
                if (closed || peek() == '|') {
                    if (string.size() == 1) {
                        value.characters.add(foldedString(string).front());
                    } else {
                        value.strings.insert(foldedString(string));
                        value.mayContainStrings = true;
                    }
                    string.clear();
                    if (closed)
                        break;
                    ++m_pos; // |
                    continue;
                }
                string += parseSetCharacter();
            }
            return value;
        }
        if (peek() == '\\') {
            // parseSetEscape() expects the position after the backslash and parseSetCharacter()
            // expects it on the backslash, hence the step back when the first one declines.
            ++m_pos;
            if (parseSetEscape(value))
                return value;
            --m_pos;
        }
        const char32_t first = parseSetCharacter();
        char32_t last = first;
        // Two dashes are the subtraction operator, so `[a--b]` must not be taken for a range that
        // starts at "a".
        if (rangeAllowed && peek() == '-' && peek(1) != '-') {
            ++m_pos;
            if (peek() == '\\' && (peek(1) == 'd' || peek(1) == 'D' || peek(1) == 's' || peek(1) == 'S' ||
                                   peek(1) == 'w' || peek(1) == 'W' || peek(1) == 'p' || peek(1) == 'P'))
                fail("Invalid character class");
            if (peek() == '[')
                fail("Invalid character class");
            last = parseSetCharacter();
            // Compares the characters as written; folding happens afterwards on the whole range.
            if (first > last)
                fail("Range out of order in character class");
            wasRange = true;
        }
        value.characters = foldedOperand(CharSet({{first, last}}));
        return value;
    }

    // The contents of a class under the v flag after "[" or "[^", through
    // the closing "]": a union, an intersection (&&) or a subtraction (--).
    ClassValue parseSetContents(bool negated)
    {
        ClassValue result;
        if (!eat(']')) {
            bool wasRange = false;
            result = parseSetOperand(true, wasRange);
            const bool intersection = peek() == '&' && peek(1) == '&';
            const bool subtraction = peek() == '-' && peek(1) == '-';
            // A range can't be an operand of && or -- directly; it has to be nested, as in
            // `[[a-z]&&b]`. Later operands are read with ranges disallowed for the same reason.
            if ((intersection || subtraction) && wasRange)
                fail("Invalid set operation in character class");
            if (intersection || subtraction) {
                while (!eat(']')) {
                    if (!(intersection ? peek() == '&' && peek(1) == '&' : peek() == '-' && peek(1) == '-'))
                        fail("Invalid set operation in character class");
                    m_pos += 2;
                    // Refuses "&&&", whose third "&" would otherwise be read as a literal operand.
                    if (intersection && peek() == '&')
                        fail("Invalid character in character class");
                    const ClassValue operand = parseSetOperand(false, wasRange);
                    if (intersection) {
                        result.characters = result.characters.intersected(operand.characters);
                        std::erase_if(result.strings, [&operand](const std::u32string &s) {
                            return !operand.strings.contains(s);
                        });
                        // An intersection can hold strings just when both sides can. A subtraction
                        // keeps the value of its left side, even if no string is left:
                        // `[^\q{ab}--\q{ab}]` is an error.
                        result.mayContainStrings = result.mayContainStrings && operand.mayContainStrings;
                    } else {
                        result.characters = result.characters.subtracted(operand.characters);
                        std::erase_if(result.strings, [&operand](const std::u32string &s) {
                            return operand.strings.contains(s);
                        });
                    }
                }
            } else {
                while (!eat(']')) {
                    if ((peek() == '&' && peek(1) == '&') || (peek() == '-' && peek(1) == '-'))
                        fail("Invalid set operation in character class");
                    const ClassValue operand = parseSetOperand(true, wasRange);
                    result.characters.addSet(operand.characters);
                    result.strings.insert(operand.strings.begin(), operand.strings.end());
                    result.mayContainStrings = result.mayContainStrings || operand.mayContainStrings;
                }
            }
        }
        if (negated) {
            // A complement is defined for single characters and not for strings. An empty `[^]`
            // passes and becomes the complement of the empty set, so it matches any character.
            if (result.mayContainStrings)
                fail("Negated character class may contain strings");
            result.characters = complementOperand(result.characters);
        }
        return result;
    }

    // A class that may match strings: the strings longest first, then the
    // single characters, then the empty string.
    NodePtr makeSetNode(ClassValue value)
    {
        if (value.strings.empty())
            return makeSet(value.characters);
        std::vector<std::u32string> strings(value.strings.begin(), value.strings.end());
        std::ranges::stable_sort(
            strings, [](const std::u32string &a, const std::u32string &b) { return a.size() > b.size(); });
        NodePtr alternation = makeNode(Node::Kind::alternation);
        bool charactersAdded = false;
        for (const std::u32string &string : strings) {
            // The empty string sorts last, so this is the moment to put the characters in front of
            // it. If there is no empty string, they are added after the loop.
            if (string.empty() && !charactersAdded) {
                alternation->children.push_back(makeSet(value.characters));
                charactersAdded = true;
            }
            NodePtr sequence = makeNode(string.empty() ? Node::Kind::empty : Node::Kind::sequence);
            for (char32_t c : string)
                sequence->children.push_back(makeCharacter(c));
            alternation->children.push_back(std::move(sequence));
        }
        if (!charactersAdded)
            alternation->children.push_back(makeSet(value.characters));
        // The group gets no capture number. It keeps the branches together as one atom, so a
        // quantifier after the class applies to all of them.
        NodePtr group = makeNode(Node::Kind::group);
        group->children.push_back(std::move(alternation));
        return group;
    }

    NodePtr parseClass()
    {
        if (m_sets) {
            ++m_pos; // [
            const bool negated = eat('^');
            return makeSetNode(parseSetContents(negated));
        }
        ++m_pos; // [
        // Kept as a flag for makeSet() here, whereas under the v flag the complement is computed
        // at once.
        const bool inverted = eat('^');
        std::vector<CharSet::Range> ranges;
        auto addAtom = [&ranges](const ClassAtom &atom) {
            if (atom.isSet)
                ranges.insert(ranges.end(), atom.set.ranges().begin(), atom.set.ranges().end());
            else
                ranges.emplace_back(atom.character, atom.character);
        };
        for (;;) {
            if (atEnd())
                fail("Unterminated character class");
            if (eat(']'))
                break;
            const ClassAtom first = parseClassAtom();
            // A "-" right before the "]" is a literal, so `[a-]` holds "a" and "-". It is left in
            // place and read as the next atom.
            if (peek() == '-' && peek(1) != ']' && peek(1) != endOfInput) {
                ++m_pos;
                const ClassAtom last = parseClassAtom();
                // A set can't be the end of a range. Outside Unicode mode `[\d-x]` therefore means
                // the digits, "-" and "x".
                if (first.isSet || last.isSet) {
                    if (m_unicode)
                        fail("Invalid character class");
                    addAtom(first);
                    ranges.emplace_back('-', '-');
                    addAtom(last);
                } else {
                    if (first.character > last.character)
                        fail("Range out of order in character class");
                    ranges.emplace_back(first.character, last.character);
                }
            } else {
                addAtom(first);
            }
        }
        return makeSet(CharSet(std::move(ranges)), inverted);
    }

    // Reads one character or class escape without looking at what follows; ranges are the caller's
    // business. The caller has checked that the input isn't at its end.
    ClassAtom parseClassAtom()
    {
        ClassAtom atom;
        const char32_t c = next();
        if (c != '\\') {
            atom.character = c;
            return atom;
        }
        if (atEnd())
            fail("\\ at end of pattern");
        const char32_t escape = peek();
        // Inside a class `\b` is the backspace character, not a word boundary.
        if (escape == 'b') {
            ++m_pos;
            atom.character = '\b';
        } else if (parseClassEscape(atom.set)) {
            atom.isSet = true;
        } else if (isDecimalDigit(escape) && escape != '0') {
            if (m_unicode)
                fail("Invalid class escape");
            if (escape >= '8') {
                ++m_pos;
                atom.character = escape;
            } else {
                atom.character = parseLegacyOctal();
            }
        } else {
            atom.character = parseCharacterEscape(true);
        }
        return atom;
    }

    void resolveNames(Node &node)
    {
        // A numbered reference has no name and is skipped; its capture was set when it was read.
        if (node.kind == Node::Kind::backReference && !node.referenceName.isNull()) {
            for (size_t i = 1; i < m_pattern.names.size(); ++i)
                if (m_pattern.names[i] == node.referenceName)
                    node.sameNameCaptures.push_back(static_cast<int>(i));
            // A name that no group carries is a syntax error.
            if (node.sameNameCaptures.empty())
                fail("Invalid named capture referenced");
            // With `(?<y>a)|(?<y>b)` the list is 1, 2 and capture is 1. With a single group the
            // list is emptied again, so a non-empty list means that several groups share the name.
            node.capture = node.sameNameCaptures.front();
            if (node.sameNameCaptures.size() == 1)
                node.sameNameCaptures.clear();
        }
        for (const NodePtr &child : node.children)
            resolveNames(*child);
    }

    bool m_unicode;
    bool m_sets;       // the v flag
    // parseGroup() changes this and the next two for the contents of a group and puts them back
    // afterwards.
    bool m_ignoreCase; // the flags in force at the parsing position
    bool m_multiline;
    bool m_dotAll;
    // Open groups plus nested classes; a class directly in the pattern isn't counted.
    int m_depth = 0;
    bool m_namedGroups = false;
    std::vector<char32_t> m_chars;
    size_t m_pos = 0;
    // The number of groups in the whole pattern, known before parsing starts; m_captures below is
    // how many have been opened so far.
    int m_totalCaptures = 0;
    int m_captures = 0;
    // Where the parser stands: (disjunction, alternative) from the outside in.
    std::vector<std::pair<int, int>> m_alternatives;
    // The number for the next disjunction. It is not reduced when one ends, so each number is used
    // once.
    int m_disjunctions = 0;
    // Each named group with a copy of m_alternatives from its opening, for the check on duplicate
    // names.
    std::vector<std::pair<QString, std::vector<std::pair<int, int>>>> m_namedGroupPlaces;
    Pattern m_pattern;
};

} // namespace

Pattern parsePattern(const QString &source, bool unicode, bool ignoreCase, bool unicodeSets, bool multiline,
                     bool dotAll)
{
    return Parser(source, unicode, ignoreCase, unicodeSets, multiline, dotAll).parse();
}

} // namespace dexaro::ecma
