// Image detection and decoding of every format the tools read. An even first
// byte sends the rest through the decoder the tools use (signature sniffing,
// the completeness check of the declared pixels, then Qt, stb for TGA, or our
// PSD reader); an odd one hands it to the PSD reader directly, so a mutated
// file reaches it even when its signature no longer matches. Small decoded
// images are also encoded to the output format the first byte picks.
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/ImageBudget.h"
#include "core/image_tools/ImageDecoder.h"
#include "core/image_tools/ImageEncoder.h"
#include "core/image_tools/ImageFormat.h"
#include "core/image_tools/ImageTools.h"
#include "core/image_tools/PsdReader.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ensureApplication(true);
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const std::optional<DetectedImage> detected = ImageTools::detect(bytes);
    FUZZ_CHECK(ImageTools::dataUri(bytes).startsWith(QLatin1String("data:")), QString());

    QImage image;
    try {
        if (mode & 1) {
            image = psd::read(bytes);
        } else {
            image = image_decoder::decode(bytes);
            FUZZ_CHECK(detected.has_value(), QStringLiteral("decoded without a known signature"));
        }
    } catch (const ToolException &) {
        return 0;
    }
    FUZZ_CHECK(!image.isNull(), QString());
    FUZZ_CHECK(qint64(image.width()) * image.height() <= image_budget::maxPixels,
               QStringLiteral("%1 × %2").arg(image.width()).arg(image.height()));

    if (qint64(image.width()) * image.height() <= 64 * 64) {
        const QList<ImageFormat> &formats = image_formats::all();
        const ImageFormat format = formats[(mode / 8) % formats.size()];
        QImage source = image;
        if (!image_formats::info(format).keepsAlpha && source.hasAlphaChannel())
            source = image_encoder::flattenOnWhite(source);
        try {
            const QByteArray encoded = image_encoder::encode(source, format, 5 + mode % 96);
            FUZZ_CHECK(!encoded.isEmpty(), image_formats::info(format).label);
        } catch (const ToolException &) {
        }
    }
    return 0;
}
