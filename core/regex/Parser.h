#pragma once

#include "core/regex/Ast.h"

#include <QString>

namespace dexaro::ecma {

// Thrown by the parser with the short description of the syntax error,
// e.g. "Unterminated group".
struct SyntaxError
{
    QString description;
};

// Parses an ECMAScript pattern (with the web-compatibility extensions
// outside Unicode mode) into a tree.
Pattern parsePattern(const QString &source, bool unicode, bool ignoreCase);

} // namespace dexaro::ecma
