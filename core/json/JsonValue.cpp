/*
 * Tells node types apart by the stored type tag rather than RTTI, so childCount() and child() can
 * walk objects and arrays alike.
 */
#include "core/json/JsonValue.h"

namespace dexaro {

// constinit requires constant initialization, so these shared nodes are ready before any dynamic
// initializer could use them.
constinit const JsonBool JsonBool::trueValue{true};
constinit const JsonBool JsonBool::falseValue{false};
constinit const JsonNull JsonNull::instance{};

const JsonObject *JsonValue::asObject() const
{
    return isObject() ? static_cast<const JsonObject *>(this) : nullptr;
}

const JsonArray *JsonValue::asArray() const
{
    return isArray() ? static_cast<const JsonArray *>(this) : nullptr;
}

const JsonString *JsonValue::asString() const
{
    return isString() ? static_cast<const JsonString *>(this) : nullptr;
}

const JsonNumber *JsonValue::asNumber() const
{
    return isNumber() ? static_cast<const JsonNumber *>(this) : nullptr;
}

const JsonBool *JsonValue::asBool() const
{
    return isBool() ? static_cast<const JsonBool *>(this) : nullptr;
}

qsizetype JsonValue::childCount() const
{
    if (const JsonObject *object = asObject())
        return object->size();
    if (const JsonArray *array = asArray())
        return array->size();
    return 0;
}

// Needs a container and an index from 0 to childCount() - 1: on a scalar asArray() is null, and
// the index is not checked here.
const JsonValue &JsonValue::child(qsizetype index) const
{
    if (const JsonObject *object = asObject())
        return *object->entries()[size_t(index)].value;
    return asArray()->at(index);
}

} // namespace dexaro
