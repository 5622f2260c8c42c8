/*
 * Joins the decoder, the encoder, the signature check and the QR renderer into operations that
 * share no state. Conversion and previews decode the whole image first, while dataUri relies on
 * detect and never decodes pixels. Bytes that detect doesn't recognise still give a data URI, with
 * a generic type.
 */
#include "core/image_tools/ImageTools.h"

#include "core/encoding/Base64Tools.h"
#include "core/image_tools/ImageDecoder.h"
#include "core/image_tools/ImageEncoder.h"
#include "core/image_tools/SourceFormat.h"
#include "core/qr/QrRenderer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace dexaro {

QByteArray ImageTools::convert(const ConvertRequest &request)
{
    QImage image = image_decoder::decode(request.source);
    // Flattening has to happen before encoding, as encode() doesn't do it. The test looks at the
    // pixel format, not at the pixels, so an ARGB image that is fully opaque is redrawn too.
    if (!image_formats::info(request.format).keepsAlpha && image.hasAlphaChannel())
        image = image_encoder::flattenOnWhite(image);
    return image_encoder::encode(image, request.format, request.quality);
}

std::optional<DetectedImage> ImageTools::detect(const QByteArray &bytes)
{
    switch (sniffSourceFormat(bytes)) {
    case SourceFormat::png:
        return DetectedImage{QStringLiteral("png"), QStringLiteral("image/png")};
    case SourceFormat::jpeg:
        return DetectedImage{QStringLiteral("jpg"), QStringLiteral("image/jpeg")};
    case SourceFormat::gif:
        return DetectedImage{QStringLiteral("gif"), QStringLiteral("image/gif")};
    case SourceFormat::bmp:
        return DetectedImage{QStringLiteral("bmp"), QStringLiteral("image/bmp")};
    case SourceFormat::tiff:
        return DetectedImage{QStringLiteral("tiff"), QStringLiteral("image/tiff")};
    case SourceFormat::webp:
        return DetectedImage{QStringLiteral("webp"), QStringLiteral("image/webp")};
    case SourceFormat::ico:
        return DetectedImage{QStringLiteral("ico"), QStringLiteral("image/x-icon")};
    // CUR shares its MIME type with ICO, so only the extension tells the two apart.
    case SourceFormat::cur:
        return DetectedImage{QStringLiteral("cur"), QStringLiteral("image/x-icon")};
    case SourceFormat::tga:
        return DetectedImage{QStringLiteral("tga"), QStringLiteral("image/x-tga")};
    case SourceFormat::psd:
        return DetectedImage{QStringLiteral("psd"), QStringLiteral("image/vnd.adobe.photoshop")};
    case SourceFormat::none:
        break;
    }
    return std::nullopt;
}

QString ImageTools::dataUri(const QByteArray &bytes)
{
    const std::optional<DetectedImage> detected = detect(bytes);
    const QString type = detected ? detected->mimeType : QStringLiteral("application/octet-stream");
    return QStringLiteral("data:") + type + QStringLiteral(";base64,") + Base64Tools::encode(bytes);
}

QByteArray ImageTools::samplePng()
{
    QImage image(96, 96, QImage::Format_ARGB32);
    for (int py = 0; py < 96; ++py) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < 96; ++px) {
            // 190 is the largest px + py (95 + 95), so t runs from 0 at the top left to 1 at the
            // bottom right, and the colour from (40, 110, 255) to (100, 200, 215).
            const double t = (px + py) / 190.0;
            line[px] = qRgba(qBound(0, int(40 + 60 * t), 255), qBound(0, int(110 + 90 * t), 255),
                             qBound(0, int(255 - 40 * t), 255), 255);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(QPointF(48, 48), 26, 26);
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return png;
}

QByteArray ImageTools::qrCode(const QrRequest &request)
{
    return qr_renderer::renderPng(request);
}

QImage ImageTools::previewImage(const QByteArray &bytes, int maxSide)
{
    const QImage image = image_decoder::decode(bytes);
    // Small images come back at their own size and are never enlarged.
    if (image.width() <= maxSide && image.height() <= maxSide)
        return image;
    // The longer side becomes maxSide: 4000 × 1000 with a maxSide of 500 gives 500 × 125.
    return image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace dexaro
