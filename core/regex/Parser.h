#pragma once

#include "core/regex/Ast.h"

#include <QString>

namespace dexaro::ecma {

// Thrown by the parser with the short description of the syntax error,
// e.g. "Unterminated group".
struct SyntaxError
{
    QString description;
    // UTF-16 offset in the pattern where the parser stopped; -1 when the
    // error is not tied to a place (flags, limits found after parsing).
    qsizetype offset = -1;
};

// Parses an ECMAScript pattern (with the web-compatibility extensions
// outside Unicode mode) into a tree. `unicodeSets` is the v flag (which
// implies Unicode mode).
Pattern parsePattern(const QString &source, bool unicode, bool ignoreCase, bool unicodeSets = false,
                     bool multiline = false, bool dotAll = false);

} // namespace dexaro::ecma
