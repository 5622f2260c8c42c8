#pragma once

#include "core/regex/EcmaRegex.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace dexaro::jsonpath {

// The interoperable regular-expression subset used by match() and search():
// XSD-style patterns without multi-character escapes, back-references,
// anchors or lazy quantifiers.
enum class IRegexpUse { wholeString, anywhere };

// The ECMAScript pattern (to be compiled with the `u` flag) that accepts the
// same strings as `pattern`, or nothing when `pattern` is not a valid
// interoperable regular expression. `wholeString` anchors it at both ends.
std::optional<QString> iRegexpToEcma(QStringView pattern, IRegexpUse use);

// The compiled ECMAScript form; nothing for an invalid pattern.
std::optional<EcmaRegex> compileIRegexp(const QString &pattern, bool wholeString);

} // namespace dexaro::jsonpath
