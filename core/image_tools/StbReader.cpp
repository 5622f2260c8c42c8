/*
 * Turns encoded bytes into a QImage through stb_image, throwing on failure. The header is read
 * first, so that the declared size meets the budget check before the pixels are decoded, and the
 * result is then copied into memory the QImage owns.
 */
#include "core/image_tools/StbReader.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/ImageBudget.h"

#include <stb_image.h>

#include <memory>

namespace dexaro::stb {

QImage read(const QByteArray &bytes)
{
    // stb_image takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > std::numeric_limits<int>::max())
        throw ToolException(QStringLiteral("This file couldn't be read as an image."));
    const auto *data = reinterpret_cast<const stbi_uc *>(bytes.constData());
    const int length = int(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        throw ToolException(QStringLiteral("This file couldn't be read as an image."));
    image_budget::check(QSize(width, height));

    // The final 4 forces RGBA output, while channels still reports what the source had. The
    // deleter frees the buffer on the throwing paths too.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
    if (!pixels) {
        const char *reason = stbi_failure_reason();
        throw ToolException(QStringLiteral("This image couldn't be decoded: %1.")
                                .arg(QString::fromLatin1(reason ? reason : "unknown error")));
    }
    // Gray and RGB sources carry no alpha; say so, so JPEG/BMP targets skip flattening.
    const bool alpha = channels == 2 || channels == 4;
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    if (image.isNull())
        throw std::bad_alloc();
    // The decoded rows are tightly packed, while scanLine finds each destination row by the
    // image's own stride.
    const qsizetype rowBytes = qsizetype(width) * 4;
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), pixels.get() + rowBytes * y, size_t(rowBytes));
    return image;
}

} // namespace dexaro::stb
