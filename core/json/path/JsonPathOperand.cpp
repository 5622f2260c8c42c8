/*
 * Brings JSON values and computed counts into one Operand shape, then tests two of them for
 * equality or order. Equality hands objects and arrays to a recursive walk over the JSON values,
 * and both routes share the same number comparison. An Operand only borrows its text and node, so
 * it must not outlive the JSON value it was made from.
 */
#include "core/json/path/JsonPathOperand.h"

#include "core/json/JsonCanonical.h"
#include "core/json/path/JsonPathNumbers.h"

#include <QHash>

namespace dexaro::jsonpath {
namespace {

// Empty text marks a computed number, for which the doubles alone decide: a count of 2 equals a
// written 2.0. With both texts present, 9007199254740992 and 9007199254740993 round to the same
// double, so the canonical texts are compared as well.
bool numbersEqual(double a, QStringView aText, double b, QStringView bText)
{
    if (!aText.isEmpty() && aText == bText)
        return true;
    if (a != b)
        return false;
    if (aText.isEmpty() || bText.isEmpty())
        return true;
    // Equal as doubles; the exact spellings decide beyond a double's precision.
    return json::canonicalNumber(aText) == json::canonicalNumber(bText);
}

bool valuesEqual(const JsonValue &a, const JsonValue &b);

// Members by name, the last of duplicates winning, as JavaScript reads them.
QHash<QStringView, const JsonValue *> membersByName(const JsonObject &object)
{
    // The map borrows from object. A repeated name leaves one entry: {"a":1,"a":2} gives size 1,
    // holding 2.
    QHash<QStringView, const JsonValue *> members;
    members.reserve(object.size());
    for (const JsonMember &member : object.entries())
        members.insert(member.key, member.value);
    return members;
}

bool valuesEqual(const JsonValue &a, const JsonValue &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case JsonValue::Type::Number: {
        const QStringView x = a.asNumber()->text();
        const QStringView y = b.asNumber()->text();
        return numbersEqual(numberValue(x), x, numberValue(y), y);
    }
    case JsonValue::Type::String:
        return a.asString()->value() == b.asString()->value();
    case JsonValue::Type::Bool:
        return a.asBool()->value() == b.asBool()->value();
    case JsonValue::Type::Null:
        return true;
    case JsonValue::Type::Array: {
        const JsonArray &x = *a.asArray();
        const JsonArray &y = *b.asArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!valuesEqual(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    case JsonValue::Type::Object: {
        const auto x = membersByName(*a.asObject());
        const auto y = membersByName(*b.asObject());
        if (x.size() != y.size())
            return false;
        // The sizes count distinct names, so once they match, finding each name of x in y is
        // enough: y has no room for an extra one. Member order plays no part.
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            const auto other = y.constFind(it.key());
            if (other == y.cend() || !valuesEqual(*it.value(), *other.value()))
                return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

Operand Operand::of(const JsonValue *value)
{
    Operand operand;
    // A null pointer stays Kind::nothing, which is not the same as a JSON null.
    if (!value)
        return operand;
    switch (value->type()) {
    case JsonValue::Type::Number:
        operand.kind = Kind::number;
        operand.text = value->asNumber()->text();
        operand.number = numberValue(operand.text);
        break;
    case JsonValue::Type::String:
        operand.kind = Kind::string;
        operand.text = value->asString()->value();
        break;
    case JsonValue::Type::Bool:
        operand.kind = Kind::boolean;
        operand.boolean = value->asBool()->value();
        break;
    case JsonValue::Type::Null:
        operand.kind = Kind::null;
        break;
    case JsonValue::Type::Object:
    case JsonValue::Type::Array:
        operand.kind = Kind::container;
        operand.node = value;
        break;
    }
    return operand;
}

Operand Operand::count(qsizetype n)
{
    Operand operand;
    operand.kind = Kind::number;
    // text stays empty, which tells numbersEqual that there is no spelling to compare.
    operand.number = double(n);
    return operand;
}

bool operandsEqual(const Operand &a, const Operand &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    // Two missing results are equal, but a missing result and a JSON null already failed the kind
    // check.
    case Operand::Kind::nothing:
    case Operand::Kind::null:
        return true;
    case Operand::Kind::number:
        return numbersEqual(a.number, a.text, b.number, b.text);
    case Operand::Kind::string:
        return a.text == b.text;
    case Operand::Kind::boolean:
        return a.boolean == b.boolean;
    case Operand::Kind::container:
        return valuesEqual(*a.node, *b.node);
    }
    return false;
}

bool operandLess(const Operand &a, const Operand &b)
{
    if (a.kind == Operand::Kind::number && b.kind == Operand::Kind::number)
        return a.number < b.number;
    if (a.kind == Operand::Kind::string && b.kind == Operand::Kind::string)
        return compareByCodePoint(a.text, b.text) < 0;
    // Mixed kinds, booleans, nulls and containers have no order, so both directions give false.
    // "Not less" therefore does not mean "greater or equal".
    return false;
}

} // namespace dexaro::jsonpath
