#pragma once

#include "core/json/path/JsonPathAst.h"

#include <QString>

#include <memory>

namespace dexaro::jsonpath {

// Reads a whole query and checks the types of its function uses. Throws
// JsonPathException pointing at the offending column.
std::shared_ptr<const Query> parseQuery(const QString &text);

} // namespace dexaro::jsonpath
