/*
 * Describes the supported deflate wrappings in one table and finds entries by value or by name.
 * Separately, it recognises a wrapping from the first two bytes of the data.
 */
#include "core/compression/CompressionFormat.h"

namespace dexaro {

const QList<CompressionFormatInfo> &compressionFormats()
{
    // The order must follow the enum, because compressionFormatInfo uses the enum value as the
    // index.
    static const QList<CompressionFormatInfo> formats = {
        {CompressionFormat::gzip, QStringLiteral("gzip"), QStringLiteral("gzip"), QStringLiteral("gz")},
        {CompressionFormat::zlib, QStringLiteral("zlib"), QStringLiteral("zlib"), QStringLiteral("zz")},
        {CompressionFormat::raw, QStringLiteral("Raw deflate"), QStringLiteral("raw"),
         QStringLiteral("deflate")},
    };
    return formats;
}

const CompressionFormatInfo &compressionFormatInfo(CompressionFormat format)
{
    return compressionFormats()[int(format)];
}

std::optional<CompressionFormat> compressionFormatNamed(const QString &name)
{
    for (const CompressionFormatInfo &info : compressionFormats()) {
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return info.value;
    }
    return std::nullopt;
}

std::optional<CompressionFormat> detectCompressionFormat(QByteArrayView data)
{
    if (data.size() < 2)
        return std::nullopt;
    // Unsigned bytes keep the zlib sum right: 0x78 0x9C gives 120 * 256 + 156 = 30876, which is 31
    // * 996.
    const auto first = quint8(data[0]);
    const auto second = quint8(data[1]);
    if (first == 0x1F && second == 0x8B)
        return CompressionFormat::gzip;
    // zlib: method 8 (deflate), a window of at most 32 KB, and a check sum
    // that makes the first two bytes a multiple of 31.
    if ((first & 0x0F) == 8 && (first >> 4) <= 7 && (first * 256 + second) % 31 == 0)
        return CompressionFormat::zlib;
    // Raw deflate has no header, so it ends here too and has to be chosen by the caller.
    return std::nullopt;
}

} // namespace dexaro
