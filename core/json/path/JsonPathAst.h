#pragma once

#include "core/regex/EcmaRegex.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The compiled form of a query: segments of selectors, and filter
// expressions already checked for well-typedness, so evaluating never fails
// on account of the query.
namespace dexaro::jsonpath {

struct Expr;

struct Selector
{
    enum class Kind { name, wildcard, index, slice, filter };
    Kind kind = Kind::name;
    QString name;
    qint64 index = 0; // index selector
    std::optional<qint64> start, end;
    qint64 step = 1;
    std::unique_ptr<Expr> filter;
};

struct Segment
{
    bool descendant = false;
    std::vector<Selector> selectors;
};

struct Query
{
    bool relative = false; // starts at @ rather than $
    std::vector<Segment> segments;

    // Only single name or index selectors in child segments.
    bool singular() const
    {
        for (const Segment &segment : segments) {
            if (segment.descendant || segment.selectors.size() != 1)
                return false;
            const Selector::Kind kind = segment.selectors.front().kind;
            if (kind != Selector::Kind::name && kind != Selector::Kind::index)
                return false;
        }
        return true;
    }
};

enum class Function { length, count, match, search, value };

// The declared result type of an expression, as the type rules know it.
enum class ExprType { value, logical, nodes };

enum class CompareOp { equal, notEqual, less, lessEqual, greater, greaterEqual };

struct Literal
{
    enum class Kind { string, number, boolTrue, boolFalse, null };
    Kind kind = Kind::null;
    QString text; // the string, or the number as written
    double number = 0;
};

struct Expr
{
    enum class Kind { orExpr, andExpr, notExpr, comparison, literal, query, function };
    Kind kind = Kind::literal;
    qsizetype offset = 0;                        // where the expression starts in the query text
    std::vector<std::unique_ptr<Expr>> operands; // operands or arguments
    CompareOp op = CompareOp::equal;
    Literal literal;
    Query query;
    Function function = Function::length;
    // match()/search() with a literal pattern: compiled once; nothing when
    // the pattern is not a valid interoperable regular expression.
    std::optional<EcmaRegex> regex;
    bool regexResolved = false;

    ExprType type() const
    {
        switch (kind) {
        case Kind::literal:
            return ExprType::value;
        case Kind::query:
            return query.singular() ? ExprType::value : ExprType::nodes;
        case Kind::function:
            return function == Function::match || function == Function::search ? ExprType::logical
                                                                               : ExprType::value;
        default:
            return ExprType::logical;
        }
    }
};

} // namespace dexaro::jsonpath
