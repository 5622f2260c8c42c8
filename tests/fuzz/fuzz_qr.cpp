// QR encoding of any text at every correction level (first byte: level and,
// in bit 2, raw UTF-16 text; second byte: the size in pixels): the symbol is a valid
// QR size, and rendering it fits the requested pixels.
#include "FuzzSupport.h"

#include "core/errors/ToolException.h"
#include "core/qr/QrRenderer.h"
#include "core/qr/QrSymbol.h"

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QrCorrection correction = qr_corrections::all()[data[0] % 4];
    const int pixels = 1 + data[1] * 2;
    const QString text = fuzz::textOf(data + 2, size - 2, data[0] & 4);

    std::optional<QrSymbol> symbol;
    try {
        symbol = QrSymbol::encode(text, correction);
    } catch (const ToolException &) {
        return 0;
    }
    const int modules = symbol->size();
    FUZZ_CHECK(modules >= 21 && modules <= 177 && (modules - 17) % 4 == 0, QString::number(modules));

    const QImage image = qr_renderer::render(*symbol, pixels, 0x000000, 0xFFFFFF);
    const int side = modules + 2 * qr_renderer::quietZone;
    FUZZ_CHECK(image.width() == image.height() && image.width() % side == 0, QString::number(image.width()));
    FUZZ_CHECK(image.width() <= qMax(pixels, side),
               QStringLiteral("%1 for %2").arg(image.width()).arg(pixels));

    if (size % 16 == 0) {
        QrRequest request{text, correction, pixels, data[0] * 0x10101u, ~data[1] & 0xFFFFFFu};
        try {
            FUZZ_CHECK(qr_renderer::renderPng(request).startsWith("\x89PNG"), text);
        } catch (const ToolException &) {
        }
    }
    return 0;
}
