#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

enum class PatternTokenKind {
    literal,
    group,          // ( ) (?: (?= (?<name> (?i: and their closing )
    characterClass, // [ [^ ] and the class's members, . \d \w \s and their negations
    classOperator,  // the - of a range, -- and && under v, | inside \q{…}
    quantifier,     // * + ? {n} {n,} {n,m}, each with its lazy ?
    escape,         // \n \x41 \u{1F600} \p{L} \q{ and the like
    backReference,  // \1 \k<name>
    anchor,         // ^ $ \b \B
    alternation,    // |
    invalid,        // what the pattern's syntax cannot hold at that place
};

struct PatternToken
{
    qsizetype start = 0;
    qsizetype end = 0; // exclusive
    PatternTokenKind kind = PatternTokenKind::literal;
    int group = 0; // the capture group of a ( or ) that captures, else 0

    bool operator==(const PatternToken &) const = default;
};

// A pair of brackets: ( ), [ ], or the braces of {n,m}, \p{…}, \u{…} and
// \q{…}. -1 stands for the missing half of an unbalanced one.
struct PatternBracket
{
    qsizetype open = -1;
    qsizetype close = -1;

    bool operator==(const PatternBracket &) const = default;
};

struct PatternName
{
    QString name;
    qsizetype start = 0; // of the "(?<" or "\k<" that holds it
};

// Splits a pattern into tokens for colouring and for locating errors. The
// scan follows the syntax the engine accepts under the given mode (classes
// nest and take -- and && only under v; \p, \u{…} and strict escapes only
// with u or v) and never fails: whatever does not fit is a token of kind
// invalid, and an unclosed group or class simply ends with the pattern.
// The tokens lie in order, do not overlap and cover the whole pattern.
class PatternTokens
{
public:
    static PatternTokens tokenize(const QString &pattern, bool unicode = false, bool unicodeSets = false);

    const QList<PatternToken> &tokens() const { return m_tokens; }
    const QList<PatternBracket> &brackets() const { return m_brackets; }
    // Capture groups in number order with their names ("" for unnamed ones).
    const QList<PatternName> &captures() const { return m_captures; }
    // The \k<name> references in pattern order.
    const QList<PatternName> &namedReferences() const { return m_references; }

    // The bracket pair of the bracket just before `cursor`, else of the one
    // at `cursor`.
    std::optional<PatternBracket> bracketAt(qsizetype cursor) const;

private:
    friend class PatternScanner;
    QList<PatternToken> m_tokens;
    QList<PatternBracket> m_brackets;
    QList<PatternName> m_captures;
    QList<PatternName> m_references;
};

} // namespace dexaro
