#pragma once

#include <QStringView>

namespace dexaro::sql {

// Whether an upper-case word is one of the SQL keywords the formatter
// upper-cases and the highlighter colours.
bool isKeyword(QStringView upperWord);

} // namespace dexaro::sql
