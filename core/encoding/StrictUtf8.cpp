/*
 * Converts UTF-8 bytes to a string and rejects the whole input on any error instead of
 * substituting replacement characters.
 */
#include "core/encoding/StrictUtf8.h"

#include <QStringDecoder>

namespace dexaro {

std::optional<QString> decodeStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // Assigning to a QString runs the conversion, so hasError means something only afterwards.
    // Stateless makes a sequence cut off at the end count as an error.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace dexaro
