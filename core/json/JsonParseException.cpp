/*
 * Turns a UTF-16 offset into a one-based line and column by rescanning the text from its start,
 * then builds the exception around them.
 */
#include "core/json/JsonParseException.h"

#include <algorithm>

namespace dexaro {

JsonParseException JsonParseException::at(const QString &description, QStringView text, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    qsizetype line = 1;
    qsizetype column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'\n') {
            ++line;
            column = 1;
        } else if (unit < 0xDC00 || unit > 0xDFFF) {
            // A low surrogate completes the character its high surrogate counted.
            ++column;
        }
    }
    return JsonParseException(
        QStringLiteral("%1 at line %2, column %3").arg(description).arg(line).arg(column));
}

} // namespace dexaro
