/*
 * Cuts a regular expression into adjacent, typed tokens and, in the same pass, records its bracket
 * pairs, capture groups and named references. tokenize() runs a PatternScanner once:
 * countCaptures() first reads the whole pattern for facts that later text decides, then scanTerm()
 * picks a handler by the character at m_pos. Handlers add tokens through push(), which also moves
 * m_pos, so each token starts where the last one ended. m_canRepeat tells the next term whether a
 * quantifier may stand there, and m_groups holds the parentheses still open.
 */
#include "core/regex_tools/PatternTokens.h"

namespace dexaro {
namespace {

using Kind = PatternTokenKind;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// In Unicode mode these are the characters a backslash may turn into themselves; outside it
// scanEscape() takes others as well.
bool isSyntaxCharacter(char16_t c)
{
    return QStringView(u"^$\\.*+?()[]{}|/").contains(QChar(c));
}

// Doubled punctuators that v reserves inside classes, besides -- and &&.
bool isReservedDouble(char16_t c)
{
    return QStringView(u"!#$%*+,.:;<=>?@^`~").contains(QChar(c));
}

// What closeGroup() needs to know about a parenthesis when its partner arrives.
struct OpenGroup
{
    // Index of the opening token, so that the closing one can turn invalid along with it.
    qsizetype token;
    qsizetype position;
    int capture;
    bool lookahead;
    bool lookbehind;
};

} // namespace

// One pass over the pattern. Positions are UTF-16 offsets; a surrogate pair
// always stays inside one token.
class PatternScanner
{
public:
    // m_p is a reference, so the pattern must outlive the scanner. unicodeSets switches on the
    // strict Unicode rules too, whatever `unicode` says.
    PatternScanner(const QString &pattern, bool unicode, bool unicodeSets)
        : m_p(pattern)
        , m_n(pattern.size())
        , m_unicode(unicode || unicodeSets)
        , m_sets(unicodeSets)
    {}

    // Good for one call per scanner: afterwards m_pos stays at the end and the result has been
    // moved out.
    PatternTokens run()
    {
        countCaptures();
        while (m_pos < m_n)
            scanTerm();
        for (const OpenGroup &open : std::as_const(m_groups))
            m_out.m_brackets.append({open.position, -1});
        // A plain return would copy the member; only locals are moved implicitly.
        return std::move(m_out);
    }

private:
    // Past the end this gives a zero, so handlers can look several places ahead without checking
    // the length. A real U+0000 in the pattern looks the same; loops that must tell the two apart
    // ask has().
    char16_t at(qsizetype i) const { return i < m_n ? m_p.at(i).unicode() : u'\0'; }
    bool has(qsizetype i) const { return i < m_n; }

    // One character, or a whole surrogate pair.
    qsizetype characterEnd(qsizetype i) const
    {
        if (i + 1 < m_n && m_p.at(i).isHighSurrogate() && m_p.at(i + 1).isLowSurrogate())
            return i + 2;
        return std::min(i + 1, m_n);
    }

    // Needs m_pos < m_n, or the bounds given to std::clamp would cross. The lower bound makes each
    // token at least one unit long, so the scan moves on whatever end a caller worked out.
    void push(qsizetype end, Kind kind, int group = 0)
    {
        end = std::clamp(end, m_pos + 1, m_n);
        m_out.m_tokens.append({m_pos, end, kind, group});
        m_pos = end;
    }

    // Capture numbers and whether \k is a named reference depend on the
    // whole pattern, so they are known before the scan.
    void countCaptures()
    {
        // Parentheses inside a class are members, not groups: [(](a) has one capture. The depth
        // goes above 1 only under v.
        int classDepth = 0;
        for (qsizetype i = 0; i < m_n; ++i) {
            const char16_t c = at(i);
            if (c == u'\\') {
                ++i;
            } else if (classDepth > 0) {
                if (c == u']')
                    --classDepth;
                else if (c == u'[' && m_sets)
                    ++classDepth;
            } else if (c == u'[') {
                classDepth = 1;
                // Stepping over the ^ lets the next test see a class that ends at once. Under v
                // that ] is left to the next round, which lowers the depth from 1 to 0.
                if (at(i + 1) == u'^')
                    ++i;
                if (at(i + 1) == u']' && !m_sets) {
                    classDepth = 0; // [] and [^] are complete classes
                    ++i;
                }
            } else if (c == u'(') {
                // (a)(?<y>b)(?<=c)(?:d) counts 2. openGroup() numbers groups by the same rule, and
                // the two must agree, or \2 would be checked against a wrong total.
                if (at(i + 1) != u'?')
                    ++m_captureCount;
                else if (at(i + 2) == u'<' && at(i + 3) != u'=' && at(i + 3) != u'!') {
                    ++m_captureCount;
                    m_namedGroups = true;
                }
            }
        }
    }

    // Reads one term outside a class and leaves m_canRepeat set for the term after it.
    void scanTerm()
    {
        const char16_t c = at(m_pos);
        switch (c) {
        case u'\\':
            scanEscape(false);
            return;
        case u'(':
            openGroup();
            return;
        case u')':
            closeGroup();
            return;
        case u'[':
            scanClass();
            // Plain members do not touch the flag, so it is set here for the class as a whole;
            // [a]* depends on it.
            m_canRepeat = true;
            return;
        case u'*':
        case u'+':
        case u'?':
            quantifier(m_pos + 1);
            return;
        case u'{':
            if (const qsizetype end = braceQuantifierEnd(m_pos); end > 0) {
                // Recorded before quantifier() moves m_pos; end - 1 is the closing brace.
                m_out.m_brackets.append({m_pos, end - 1});
                quantifier(end);
            } else {
                push(m_pos + 1, m_unicode ? Kind::invalid : Kind::literal);
                m_canRepeat = !m_unicode;
            }
            return;
        case u'}':
        case u']':
            push(m_pos + 1, m_unicode ? Kind::invalid : Kind::literal);
            m_canRepeat = !m_unicode;
            return;
        case u'^':
        case u'$':
            push(m_pos + 1, Kind::anchor);
            // There is nothing to repeat after an anchor, so the * of ^* comes out invalid.
            m_canRepeat = false;
            return;
        case u'|':
            push(m_pos + 1, Kind::alternation);
            m_canRepeat = false;
            return;
        case u'.':
            push(m_pos + 1, Kind::characterClass);
            m_canRepeat = true;
            return;
        default:
            push(characterEnd(m_pos), Kind::literal);
            m_canRepeat = true;
        }
    }

    // The end of {n}, {n,} or {n,m} starting at `i`, or 0 when it is none.
    qsizetype braceQuantifierEnd(qsizetype i) const
    {
        qsizetype j = i + 1;
        const qsizetype digitsStart = j;
        while (isDigit(at(j)))
            ++j;
        // The lower bound is required: outside Unicode mode x{,3} is five literals.
        if (j == digitsStart)
            return 0;
        if (at(j) == u',') {
            ++j;
            while (isDigit(at(j)))
                ++j;
        }
        // 0 can stand for "none" because a real end is at least i + 3.
        return at(j) == u'}' ? j + 1 : 0;
    }

    void quantifier(qsizetype end)
    {
        if (at(end) == u'?')
            ++end;
        push(end, m_canRepeat ? Kind::quantifier : Kind::invalid);
        m_canRepeat = false;
    }

    // The token covers the whole opener, up to where the group's body begins. A broken opener
    // still goes on the stack, so that its ) finds a partner.
    void openGroup()
    {
        const qsizetype start = m_pos;
        // The current size is the index that the token pushed below will get.
        OpenGroup open{m_out.m_tokens.size(), start, 0, false, false};
        Kind kind = Kind::group;
        qsizetype end = start + 1;
        if (at(start + 1) != u'?') {
            open.capture = ++m_captureNumber;
            m_out.m_captures.append({QString(), start});
        } else {
            const char16_t x = at(start + 2);
            const char16_t y = at(start + 3);
            if (x == u':' || x == u'=' || x == u'!') {
                end = start + 3;
                open.lookahead = x != u':';
            } else if (x == u'<' && (y == u'=' || y == u'!')) {
                end = start + 4;
                open.lookbehind = true;
            } else if (x == u'<') {
                const qsizetype close = nameEnd(start + 3);
                open.capture = ++m_captureNumber;
                // Entered even when the name is not closed, which keeps one entry per capture
                // number.
                m_out.m_captures.append({m_p.mid(start + 3, close - start - 3), start});
                // For (?<ab>c) at offset 0 the name starts at 3, close is 5 and the token ends at
                // 6.
                end = at(close) == u'>' ? close + 1 : close;
                if (at(close) != u'>')
                    kind = Kind::invalid;
            } else {
                end = modifiersEnd(start + 2);
                // When no letters were read, end - 1 is the ? itself, so (?x fails this test too.
                if (at(end - 1) != u':')
                    kind = Kind::invalid;
            }
        }
        push(end, kind, open.capture);
        m_groups.append(open);
        m_canRepeat = false;
    }

    // Where a group name starting at `i` ends: at its ">", or where a
    // character that cannot be in a name stops it.
    qsizetype nameEnd(qsizetype i) const
    {
        while (has(i) && at(i) != u'>' && at(i) != u')' && at(i) != u'(' && at(i) != u'<')
            ++i;
        return i;
    }

    // "(?ims-ims:" from its letters at `i`: the end just past the ":" when
    // there is one, else past the letters read.
    qsizetype modifiersEnd(qsizetype i) const
    {
        while (has(i) && (at(i) == u'i' || at(i) == u'm' || at(i) == u's' || at(i) == u'-'))
            ++i;
        return at(i) == u':' ? i + 1 : std::max(i, m_pos + 2);
    }

    // Pairs the ) with the innermost open group and takes over its number. The bracket is recorded
    // before push(), which moves m_pos off the ).
    void closeGroup()
    {
        if (m_groups.isEmpty()) {
            m_out.m_brackets.append({-1, m_pos});
            push(m_pos + 1, Kind::invalid);
            m_canRepeat = false;
            return;
        }
        const OpenGroup open = m_groups.takeLast();
        m_out.m_brackets.append({open.position, m_pos});
        push(m_pos + 1, m_out.m_tokens.at(open.token).kind == Kind::invalid ? Kind::invalid : Kind::group,
             open.capture);
        // Lookbehinds never take a quantifier, lookaheads only outside
        // Unicode mode.
        m_canRepeat = !open.lookbehind && !(open.lookahead && m_unicode);
    }

    // Reads one escape in or outside a class; \b, \k, \c, \- and numbers are judged differently in
    // the two. The flag starts out true, and only \b and \B as anchors take it back.
    void scanEscape(bool inClass)
    {
        const qsizetype start = m_pos;
        m_canRepeat = true;
        if (!has(start + 1)) {
            push(m_n, Kind::invalid);
            return;
        }
        const char16_t c = at(start + 1);
        // The kind for escapes that are tolerated outside Unicode mode but are errors within it.
        const Kind strict = m_unicode ? Kind::invalid : Kind::escape;
        switch (c) {
        case u'd':
        case u'D':
        case u'w':
        case u'W':
        case u's':
        case u'S':
            push(start + 2, Kind::characterClass);
            return;
        case u'b':
        case u'B':
            if (!inClass) {
                push(start + 2, Kind::anchor);
                m_canRepeat = false;
            } else {
                push(start + 2, c == u'b' ? Kind::escape : strict);
            }
            return;
        case u't':
        case u'n':
        case u'r':
        case u'v':
        case u'f':
            push(start + 2, Kind::escape);
            return;
        case u'0':
            // A digit after \0 makes it a legacy octal escape: \012 is one token of four units,
            // while \08 is \0 followed by a literal 8.
            if (isDigit(at(start + 2)))
                push(m_unicode ? start + 3 : octalEnd(start + 1), strict);
            else
                push(start + 2, Kind::escape);
            return;
        case u'k':
            // One named group anywhere, even further on, turns \k into a reference. Without one,
            // and outside Unicode mode, \k is just the letter k.
            if (!inClass && (m_unicode || m_namedGroups)) {
                if (at(start + 2) == u'<' && at(nameEnd(start + 3)) == u'>') {
                    const qsizetype close = nameEnd(start + 3);
                    m_out.m_references.append({m_p.mid(start + 3, close - start - 3), start});
                    push(close + 1, Kind::backReference);
                } else {
                    push(start + 2, Kind::invalid);
                }
            } else {
                push(start + 2, inClass ? strict : Kind::escape);
            }
            return;
        case u'p':
        case u'P':
            if (!m_unicode)
                push(start + 2, Kind::escape);
            else
                bracedEscape(start + 2, [](char16_t x) { return x != u'}' && x != u'{' && x != u'\\'; });
            return;
        case u'x':
            push(isHexDigit(at(start + 2)) && isHexDigit(at(start + 3)) ? start + 4 : start + 2,
                 isHexDigit(at(start + 2)) && isHexDigit(at(start + 3)) ? Kind::escape : strict);
            return;
        case u'u':
            if (isHexDigit(at(start + 2)) && isHexDigit(at(start + 3)) && isHexDigit(at(start + 4)) &&
                isHexDigit(at(start + 5)))
                push(start + 6, Kind::escape);
            else if (m_unicode)
                bracedEscape(start + 2, isHexDigit);
            else
                push(start + 2, Kind::escape);
            return;
        case u'c':
            if (isAsciiLetter(at(start + 2)) ||
                (inClass && !m_unicode && (isDigit(at(start + 2)) || at(start + 2) == u'_')))
                push(start + 3, Kind::escape);
            else if (m_unicode)
                push(start + 2, Kind::invalid);
            else
                push(start + 1, Kind::literal); // a lone \c is a backslash and a c
            return;
        default:
            break;
        }
        if (isDigit(c)) {
            qsizetype end = start + 1;
            int number = 0;
            // The bound keeps the int from overflowing: the largest value reached is 1000009.
            // Digits beyond it are left for the next token.
            while (isDigit(at(end)) && number <= 100000)
                number = number * 10 + (at(end++) - u'0');
            // Compared with the total for the whole pattern, so \1(a) is a back reference although
            // its group opens later. With one group and no Unicode mode, \12 is octal and \8 the
            // character 8.
            if (!inClass && number <= m_captureCount)
                push(end, Kind::backReference);
            else if (m_unicode)
                push(end, Kind::invalid);
            else
                push(c >= u'8' ? start + 2 : octalEnd(start + 1), Kind::escape);
            return;
        }
        const bool allowed = isSyntaxCharacter(c) || (inClass && c == u'-');
        push(characterEnd(start + 1), allowed ? Kind::escape : strict);
    }

    // Legacy octal: up to three digits 0-7 from `i`, at most \377.
    qsizetype octalEnd(qsizetype i) const
    {
        qsizetype end = i;
        int value = 0;
        // \400 stops after \40, because 32 * 8 + 0 = 256 is above 0377 (255); the last 0 becomes a
        // literal.
        while (end < i + 3 && at(end) >= u'0' && at(end) <= u'7' && value * 8 + (at(end) - u'0') <= 0377)
            value = value * 8 + (at(end++) - u'0');
        return std::max(end, i + 1);
    }

    // \p{…} or \u{…}: the braces pair up; a missing or broken brace makes
    // the escape invalid up to where it stops.
    template <typename Allowed> void bracedEscape(qsizetype brace, Allowed allowed)
    {
        if (at(brace) != u'{') {
            push(brace, Kind::invalid);
            return;
        }
        qsizetype i = brace + 1;
        while (has(i) && allowed(at(i)))
            ++i;
        if (at(i) == u'}' && i > brace + 1) {
            m_out.m_brackets.append({brace, i});
            push(i + 1, Kind::escape);
        } else {
            m_out.m_brackets.append({brace, -1});
            push(std::max(i, brace + 1), Kind::invalid);
        }
    }

    // A class from its "[" to the matching "]" (nested classes under v).
    void scanClass()
    {
        QList<qsizetype> open; // positions of the unclosed "["
        // True until the class has a member. A - is a member while this holds, as in [-a], and
        // also just before the ], as in [a-]; between members it makes a range.
        bool first = true;
        while (m_pos < m_n) {
            const char16_t c = at(m_pos);
            // Without v a [ inside a class is an ordinary member, so `open` then holds one entry
            // at most.
            if (c == u'[' && (open.isEmpty() || m_sets)) {
                open.append(m_pos);
                push(at(m_pos + 1) == u'^' ? m_pos + 2 : m_pos + 1, Kind::characterClass);
                first = true;
                continue;
            }
            if (c == u']') {
                // The list cannot be empty here: scanTerm() calls this at a [, and the method
                // returns as soon as the last class closes.
                m_out.m_brackets.append({open.takeLast(), m_pos});
                push(m_pos + 1, Kind::characterClass);
                if (open.isEmpty())
                    return;
                first = false;
                continue;
            }
            // The order of these tests matters: scanEscape() would reject \q, and -- has to be
            // seen before the single -.
            if (c == u'\\' && m_sets && at(m_pos + 1) == u'q' && at(m_pos + 2) == u'{')
                scanClassStrings();
            else if (c == u'\\')
                scanEscape(true);
            else if (m_sets && (c == u'-' || c == u'&') && at(m_pos + 1) == c)
                push(m_pos + 2, Kind::classOperator);
            else if (m_sets && isReservedDouble(c) && at(m_pos + 1) == c)
                push(m_pos + 2, Kind::invalid);
            else if (m_sets && QStringView(u"(){}/|").contains(QChar(c)))
                push(m_pos + 1, Kind::invalid);
            else if (c == u'-' && !first && at(m_pos + 1) != u']' && has(m_pos + 1))
                push(m_pos + 1, Kind::classOperator);
            else
                push(characterEnd(m_pos), Kind::characterClass);
            first = false;
        }
        for (const qsizetype position : std::as_const(open))
            m_out.m_brackets.append({position, -1});
    }

    // \q{abc|de}: strings inside a v class.
    void scanClassStrings()
    {
        const qsizetype brace = m_pos + 2;
        push(m_pos + 3, Kind::escape);
        // Escapes are read as whole tokens, so an escaped \} does not end the strings. The class
        // itself stays open, and scanClass() carries on after the brace.
        while (m_pos < m_n && at(m_pos) != u'}') {
            if (at(m_pos) == u'\\')
                scanEscape(true);
            else
                push(characterEnd(m_pos), at(m_pos) == u'|' ? Kind::classOperator : Kind::characterClass);
        }
        if (m_pos < m_n) {
            m_out.m_brackets.append({brace, m_pos});
            push(m_pos + 1, Kind::escape);
        } else {
            m_out.m_brackets.append({brace, -1});
        }
    }

    const QString &m_p;
    const qsizetype m_n;
    const bool m_unicode;
    const bool m_sets;
    qsizetype m_pos = 0;
    // The total for the whole pattern, whereas m_captureNumber is the last number given out so
    // far.
    int m_captureCount = 0;
    int m_captureNumber = 0;
    bool m_namedGroups = false;
    // False at first, since a quantifier that opens the pattern has nothing to repeat.
    bool m_canRepeat = false;
    QList<OpenGroup> m_groups;
    PatternTokens m_out;
};

PatternTokens PatternTokens::tokenize(const QString &pattern, bool unicode, bool unicodeSets)
{
    return PatternScanner(pattern, unicode, unicodeSets).run();
}

std::optional<PatternBracket> PatternTokens::bracketAt(qsizetype cursor) const
{
    for (const qsizetype position : {cursor - 1, cursor}) {
        // -1 also marks a missing half, so with the cursor at 0 it would match any unbalanced
        // bracket.
        if (position < 0)
            continue;
        for (const PatternBracket &bracket : m_brackets) {
            if (bracket.open == position || bracket.close == position)
                return bracket;
        }
    }
    return std::nullopt;
}

} // namespace dexaro
