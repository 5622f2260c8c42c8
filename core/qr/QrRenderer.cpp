/*
 * Draws a QR symbol as an RGB image and packs it as PNG. renderPng checks the request, has
 * QrSymbol encode the text, passes the matrix to render and writes the image into memory. The size
 * limits are enforced only in renderPng, so a direct caller of render has to choose a sensible
 * size.
 */
#include "core/qr/QrRenderer.h"

#include "core/errors/ToolException.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLocale>

namespace dexaro::qr_renderer {

QImage render(const QrSymbol &symbol, int size, quint32 foreground, quint32 background)
{
    const int span = symbol.size() + 2 * quietZone;
    // Whole pixels per module keep the edges sharp, so the image can be smaller than asked: 21
    // modules at size 512 span 29, scale to 17 and give 493 pixels. A size below the span gives
    // scale 1 and a larger image.
    const int scale = qMax(1, size / span);
    const int side = span * scale;
    QImage image(side, side, QImage::Format_RGB888);
    // QImage reports a failed allocation as a null image.
    if (image.isNull())
        throw std::bad_alloc();
    image.fill(QColor::fromRgb(background & 0xFFFFFF));

    // RGB888 stores red, green and blue as separate bytes in that order.
    const uchar dark[3] = {uchar(foreground >> 16), uchar(foreground >> 8), uchar(foreground)};
    for (int row = 0; row < symbol.size(); ++row) {
        const int top = (row + quietZone) * scale;
        for (int column = 0; column < symbol.size(); ++column) {
            if (!symbol.isDark(row, column))
                continue;
            const int left = (column + quietZone) * scale;
            for (int y = top; y < top + scale; ++y) {
                // Rows may carry padding bytes, so each row's address comes from scanLine.
                uchar *pixel = image.scanLine(y) + left * 3;
                for (int x = 0; x < scale; ++x, pixel += 3)
                    memcpy(pixel, dark, 3);
            }
        }
    }
    return image;
}

QByteArray renderPng(const QrRequest &request)
{
    if (request.text.isEmpty())
        throw ToolException(QStringLiteral("Enter text to encode."));
    if (request.size < 1 || request.size > maxSize)
        throw ToolException(QStringLiteral("The QR code size must be between 1 and %1 pixels.")
                                .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(maxSize)));
    const QrSymbol symbol = QrSymbol::encode(request.text, request.correction);
    const QImage image = render(symbol, request.size, request.foreground, request.background);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw ToolException(QStringLiteral("The QR code couldn't be encoded as PNG."));
    return png;
}

} // namespace dexaro::qr_renderer
