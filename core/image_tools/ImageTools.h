#pragma once

#include "core/image_tools/ConvertRequest.h"
#include "core/image_tools/DetectedImage.h"
#include "core/qr/QrRequest.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace dexaro {

// The image tools' pure operations. convert and qrCode are meant for a worker
// thread; every failure is a ToolException with a sentence for the user.
class ImageTools
{
public:
    // Decodes (EXIF orientation applied), flattens transparency on white for
    // targets without alpha, and encodes in the requested format.
    static QByteArray convert(const ConvertRequest &request);

    // The image type by signature, without decoding pixels; nothing for
    // types the tools don't read.
    static std::optional<DetectedImage> detect(const QByteArray &bytes);

    // "data:<type>;base64,<standard Base64>"; the type falls back to
    // application/octet-stream when the bytes are no known image.
    static QString dataUri(const QByteArray &bytes);

    // A 96 × 96 PNG: a blue-green gradient with a white disc.
    static QByteArray samplePng();

    // The request rendered as a PNG QR code.
    static QByteArray qrCode(const QrRequest &request);

    // Decoded pixels for on-screen previews, scaled down to fit `maxSide`.
    static QImage previewImage(const QByteArray &bytes, int maxSide);
};

} // namespace dexaro
