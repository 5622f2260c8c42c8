#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace dexaro {

// The three wrappings of deflate data: gzip (RFC 1952), zlib (RFC 1950)
// and raw deflate (RFC 1951).
enum class CompressionFormat { gzip, zlib, raw };

struct CompressionFormatInfo
{
    CompressionFormat value;
    QString label;     // "gzip", "zlib", "Raw deflate"
    QString name;      // command-line name: gzip, zlib, raw
    QString extension; // of a compressed file, without the dot
};

const QList<CompressionFormatInfo> &compressionFormats();
const CompressionFormatInfo &compressionFormatInfo(CompressionFormat format);
std::optional<CompressionFormat> compressionFormatNamed(const QString &name);
// The format whose header starts `data`, when it has a recognisable one.
std::optional<CompressionFormat> detectCompressionFormat(QByteArrayView data);

} // namespace dexaro
