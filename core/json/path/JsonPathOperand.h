#pragma once

#include "core/json/JsonValue.h"

#include <QStringView>

namespace dexaro::jsonpath {

// One side of a comparison: a JSON value, a computed number, or Nothing
// (an empty singular query or a function without a result).
struct Operand
{
    enum class Kind { nothing, number, string, boolean, null, container };
    Kind kind = Kind::nothing;
    double number = 0;
    QStringView text; // a number as written (empty when computed), or the string
    bool boolean = false;
    const JsonValue *node = nullptr; // objects and arrays

    static Operand of(const JsonValue *value);
    static Operand count(qsizetype n);
};

bool operandsEqual(const Operand &a, const Operand &b);
bool operandLess(const Operand &a, const Operand &b);

} // namespace dexaro::jsonpath
