#pragma once

#include "core/errors/ToolException.h"

#include <QStringView>

namespace dexaro {

// A JSON text that could not be read. The message is
// "{description} at line {line}, column {column}".
class JsonParseException : public ToolException
{
public:
    using ToolException::ToolException;

    // Builds the message for a failure at `offset` (clamped to the text) in `text`.
    static JsonParseException at(const QString &description, QStringView text, qsizetype offset);
};

} // namespace dexaro
