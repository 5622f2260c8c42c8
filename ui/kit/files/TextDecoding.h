#pragma once

#include <QByteArrayView>
#include <QString>

namespace dexaro {

// A file's bytes read as UTF-8 text.
struct DecodedText
{
    QString text;
    // Bytes that were not part of a well-formed UTF-8 sequence and were
    // replaced by U+FFFD.
    qsizetype replacedBytes = 0;
};

// Decodes every byte as given: a byte order mark stays as U+FEFF at the
// start, CR and CRLF stay, NUL stays, and malformed bytes become U+FFFD.
DecodedText decodeUtf8Text(QByteArrayView bytes);

// "The file is not valid UTF-8; N bytes were replaced" (N grouped).
QString replacedBytesMessage(qsizetype replacedBytes);

} // namespace dexaro
