/*
 * Translates a small regular expression syntax into ECMAScript source and compiles it. Translator
 * reads the pattern left to right with one cursor; regexp(), branch(), piece() and atom() call
 * each other by nesting level and append output as they consume input. A false return ends the
 * whole translation, and iRegexpToEcma() then drops the partly written body. It wraps a finished
 * body in a group, with anchors for a whole-string match, and compileIRegexp() hands that to the
 * engine with the Unicode flag the written escapes need.
 */
#include "core/json/path/IRegexp.h"

#include <QStringList>

namespace dexaro::jsonpath {
namespace {

// Lies above U+10FFFF, so no character read from a pattern can equal it.
constexpr char32_t endOfPattern = 0xFFFFFFFF;

// A recursive-descent reader of the subset that writes the ECMAScript form as
// it goes. Every literal character is written as a \u{...} escape, so no
// character can take on an ECMAScript meaning it lacks here (^ and $ are
// ordinary characters in this subset, anchors in ECMAScript).
class Translator
{
public:
    explicit Translator(QStringView pattern)
        : m_pattern(pattern)
    {}

    bool translate(QString &out)
    {
        if (!regexp(out))
            return false;
        // In "a)" the branch stops at the stray parenthesis and regexp() still returns true; only
        // this test refuses the pattern.
        return peek() == endOfPattern;
    }

private:
    char32_t peek() const
    {
        if (m_pos >= m_pattern.size())
            return endOfPattern;
        const char16_t unit = m_pattern[m_pos].unicode();
        // A valid pair is read as one code point; a lone surrogate comes back as itself, for
        // atom() and classCharacter() to refuse.
        if (QChar::isHighSurrogate(unit) && m_pos + 1 < m_pattern.size() &&
            QChar::isLowSurrogate(m_pattern[m_pos + 1].unicode()))
            return QChar::surrogateToUcs4(unit, m_pattern[m_pos + 1].unicode());
        return unit;
    }

    // A code point above 0xFFFF takes two UTF-16 units. Callers have already seen that a character
    // is there.
    void skip() { m_pos += peek() > 0xFFFF ? 2 : 1; }

    static bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

    static void appendLiteral(QString &out, char32_t c)
    {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            out += QChar(char16_t(c));
            return;
        }
        out += QStringLiteral("\\u{") + QString::number(uint(c), 16) + QLatin1Char('}');
    }

    bool regexp(QString &out)
    {
        if (!branch(out))
            return false;
        while (peek() == u'|') {
            skip();
            out += QLatin1Char('|');
            if (!branch(out))
                return false;
        }
        return true;
    }

    // Also accepts nothing at all, so "a|" and "()" are valid. The stopping character is left for
    // the caller to deal with.
    bool branch(QString &out)
    {
        for (;;) {
            const char32_t c = peek();
            if (c == endOfPattern || c == u'|' || c == u')')
                return true;
            if (!piece(out))
                return false;
        }
    }

    // Takes at most one quantifier. In "a+?" the question mark is left over, starts the next piece
    // and is refused by atom(), so ECMAScript's lazy forms cannot get through.
    bool piece(QString &out)
    {
        if (!atom(out))
            return false;
        const char32_t c = peek();
        if (c == u'*' || c == u'+' || c == u'?') {
            skip();
            out += QChar(char16_t(c));
            return true;
        }
        if (c == u'{')
            return rangeQuantifier(out);
        return true;
    }

    bool number(qint64 &value)
    {
        const qsizetype start = m_pos;
        value = 0;
        while (peek() >= u'0' && peek() <= u'9') {
            // Clamping at each digit keeps the next multiplication far inside qint64, however long
            // the digit run is.
            value = std::min<qint64>(value * 10 + (peek() - u'0'), std::numeric_limits<int>::max());
            skip();
        }
        return m_pos > start;
    }

    bool rangeQuantifier(QString &out)
    {
        skip(); // {
        qint64 low = 0;
        if (!number(low))
            return false;
        out += QLatin1Char('{') + QString::number(low);
        if (peek() == u',') {
            skip();
            out += QLatin1Char(',');
            qint64 high = 0;
            // Digits are optional after the comma: "{2,}" is copied as an open range, while
            // "{3,2}" fails the order check below.
            if (peek() >= u'0' && peek() <= u'9') {
                number(high);
                if (high < low)
                    return false;
                out += QString::number(high);
            }
        }
        if (peek() != u'}')
            return false;
        skip();
        out += QLatin1Char('}');
        return true;
    }

    bool atom(QString &out)
    {
        const char32_t c = peek();
        switch (c) {
        case u'(':
            skip();
            // The output group does not capture. regexp() stops at the closing parenthesis without
            // taking it, so a missing one is noticed here.
            out += QStringLiteral("(?:");
            if (!regexp(out) || peek() != u')')
                return false;
            skip();
            out += QLatin1Char(')');
            return true;
        case u'.':
            // Any character but a line break, as XSD defines it (ECMAScript's
            // dot also refuses U+2028 and U+2029).
            skip();
            out += QStringLiteral("[^\\n\\r]");
            return true;
        case u'[':
            return classExpression(out);
        case u'\\':
            return escapeOutsideClass(out);
        // Metacharacters cannot begin an atom, so "*a" fails here; ^, $ and - reach the default
        // case and become literals.
        case u')':
        case u'*':
        case u'+':
        case u'?':
        case u']':
        case u'{':
        case u'}':
        case u'|':
        case endOfPattern:
            return false;
        default:
            if (isSurrogate(c))
                return false;
            skip();
            appendLiteral(out, c);
            return true;
        }
    }

    // \n \r \t and the escaped metacharacters; the character they stand for.
    static std::optional<char32_t> singleCharEscape(char32_t letter)
    {
        // A letter outside this list, such as the d of \d, yields nothing, and the pattern is
        // refused.
        switch (letter) {
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'(':
        case u')':
        case u'*':
        case u'+':
        case u'-':
        case u'.':
        case u'?':
        case u'[':
        case u'\\':
        case u']':
        case u'^':
        case u'{':
        case u'|':
        case u'}':
            return letter;
        default:
            return std::nullopt;
        }
    }

    // \p{..} or \P{..} with a general category; m_pos is at the letter p/P.
    bool categoryEscape(QString &out)
    {
        const bool negated = peek() == u'P';
        skip();
        if (peek() != u'{')
            return false;
        skip();
        QString name;
        // Stops after three units, one more than the longest listed name: "Lu" is read whole,
        // while "Letter" fails at the missing brace.
        while (peek() != u'}' && peek() != endOfPattern && name.size() < 3) {
            name += QChar(char16_t(peek()));
            skip();
        }
        if (peek() != u'}')
            return false;
        skip();
        static const QStringList categories = {
            QStringLiteral("L"),  QStringLiteral("Ll"), QStringLiteral("Lm"), QStringLiteral("Lo"),
            QStringLiteral("Lt"), QStringLiteral("Lu"), QStringLiteral("M"),  QStringLiteral("Mc"),
            QStringLiteral("Me"), QStringLiteral("Mn"), QStringLiteral("N"),  QStringLiteral("Nd"),
            QStringLiteral("Nl"), QStringLiteral("No"), QStringLiteral("P"),  QStringLiteral("Pc"),
            QStringLiteral("Pd"), QStringLiteral("Pe"), QStringLiteral("Pf"), QStringLiteral("Pi"),
            QStringLiteral("Po"), QStringLiteral("Ps"), QStringLiteral("Z"),  QStringLiteral("Zl"),
            QStringLiteral("Zp"), QStringLiteral("Zs"), QStringLiteral("S"),  QStringLiteral("Sc"),
            QStringLiteral("Sk"), QStringLiteral("Sm"), QStringLiteral("So"), QStringLiteral("C"),
            QStringLiteral("Cc"), QStringLiteral("Cf"), QStringLiteral("Cn"), QStringLiteral("Co")};
        // ECMAScript itself also takes long names and scripts; here only the listed categories
        // pass, matched with case.
        if (!categories.contains(name))
            return false;
        out += (negated ? QStringLiteral("\\P{") : QStringLiteral("\\p{")) + name + QLatin1Char('}');
        return true;
    }

    bool escapeOutsideClass(QString &out)
    {
        skip(); // backslash
        const char32_t letter = peek();
        if (letter == u'p' || letter == u'P')
            return categoryEscape(out);
        const std::optional<char32_t> c = singleCharEscape(letter);
        if (!c)
            return false;
        skip();
        appendLiteral(out, *c);
        return true;
    }

    // One class character (plain or single-character escape), or nothing.
    std::optional<char32_t> classCharacter()
    {
        const char32_t c = peek();
        if (c == u'\\') {
            const qsizetype save = m_pos;
            skip();
            const std::optional<char32_t> escaped = singleCharEscape(peek());
            if (!escaped) {
                m_pos = save;
                return std::nullopt;
            }
            skip();
            return escaped;
        }
        if (c == endOfPattern || c == u'-' || c == u'[' || c == u']' || isSurrogate(c))
            return std::nullopt;
        skip();
        return c;
    }

    bool classExpression(QString &out)
    {
        skip(); // [
        out += QLatin1Char('[');
        if (peek() == u'^') {
            skip();
            // "[^]" is a class of one caret in the grammar, and is ruled out.
            if (peek() == u']')
                return false;
            out += QLatin1Char('^');
        }
        bool any = false;
        // A hyphen may stand first, even after the caret. Written as an escape, it cannot be taken
        // for a range sign by the engine.
        if (peek() == u'-') {
            skip();
            appendLiteral(out, u'-');
            any = true;
        }
        for (;;) {
            const char32_t c = peek();
            if (c == u']') {
                if (!any)
                    return false;
                skip();
                out += QLatin1Char(']');
                return true;
            }
            if (c == u'-') {
                // Only a final hyphen may stand alone.
                skip();
                // Range hyphens are consumed further down, so the second hyphen of "[a-c-e]"
                // arrives here and is refused.
                if (peek() != u']')
                    return false;
                appendLiteral(out, u'-');
                any = true;
                continue;
            }
            // Tested before classCharacter(), which knows only single-character escapes; a
            // category is therefore never the end of a range.
            if (c == u'\\' && m_pos + 1 < m_pattern.size() &&
                (m_pattern[m_pos + 1] == u'p' || m_pattern[m_pos + 1] == u'P')) {
                skip();
                if (!categoryEscape(out))
                    return false;
                any = true;
                continue;
            }
            const std::optional<char32_t> low = classCharacter();
            if (!low)
                return false;
            appendLiteral(out, *low);
            any = true;
            // "[a-z]" passes and z is read as the upper end; "[a-]" does not, so its hyphen
            // becomes a literal on the next round.
            if (peek() == u'-' && m_pos + 1 < m_pattern.size() && m_pattern[m_pos + 1] != u']') {
                skip();
                const std::optional<char32_t> high = classCharacter();
                if (!high || *high < *low)
                    return false;
                out += QLatin1Char('-');
                appendLiteral(out, *high);
            }
        }
    }

    QStringView m_pattern;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QString> iRegexpToEcma(QStringView pattern, IRegexpUse use)
{
    QString body;
    if (!Translator(pattern).translate(body))
        return std::nullopt;
    // The group keeps the anchors outside the alternation: "a|b" gives ^(?:a|b)$, whereas ^a|b$
    // would also match "ax".
    if (use == IRegexpUse::wholeString)
        return QStringLiteral("^(?:") + body + QStringLiteral(")$");
    return QStringLiteral("(?:") + body + QLatin1Char(')');
}

// A pattern that cannot be translated and one the engine rejects both give nullopt, so callers
// cannot tell them apart.
std::optional<EcmaRegex> compileIRegexp(const QString &pattern, bool wholeString)
{
    const std::optional<QString> ecma =
        iRegexpToEcma(pattern, wholeString ? IRegexpUse::wholeString : IRegexpUse::anywhere);
    if (!ecma)
        return std::nullopt;
    try {
        EcmaRegex::Flags flags;
        flags.unicode = true;
        return EcmaRegex::compile(*ecma, flags);
    } catch (const ToolException &) {
        return std::nullopt; // for example a \p category the engine does not know
    }
}

} // namespace dexaro::jsonpath
