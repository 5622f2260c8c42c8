/*
 * Encodes text with libqrencode and copies the result into a matrix of one byte per module. The
 * library's object lives only inside encode; the returned QrSymbol owns its own copy.
 */
#include "core/qr/QrSymbol.h"

#include "core/errors/ToolException.h"

#include <qrencode.h>

#include <memory>

namespace dexaro {
namespace {

QRecLevel encoderLevel(QrCorrection correction)
{
    switch (correction) {
    case QrCorrection::low:
        return QR_ECLEVEL_L;
    case QrCorrection::medium:
        return QR_ECLEVEL_M;
    case QrCorrection::quartile:
        return QR_ECLEVEL_Q;
    case QrCorrection::high:
        return QR_ECLEVEL_H;
    }
    return QR_ECLEVEL_M;
}

} // namespace

QrSymbol QrSymbol::encode(const QString &text, QrCorrection correction)
{
    const QByteArray utf8 = text.toUtf8();
    const QRecLevel level = encoderLevel(correction);
    // The string form picks numeric/alphanumeric/byte segments itself but stops
    // at a NUL; text that holds one is encoded whole as bytes instead.
    QRcode *raw = utf8.contains('\0')
                      ? QRcode_encodeData(int(utf8.size()),
                                          reinterpret_cast<const unsigned char *>(utf8.constData()), 0, level)
                      : QRcode_encodeString(utf8.constData(), 0, level, QR_MODE_8, 1);
    // Frees the library's object on every way out, including an exception while copying.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(raw, &QRcode_free);
    if (!code)
        throw ToolException(QStringLiteral("Too much text for a QR code at correction level %1.")
                                .arg(qr_corrections::label(correction)));

    QrSymbol symbol;
    symbol.m_size = code->width;
    symbol.m_modules.resize(qsizetype(code->width) * code->width);
    // The lowest bit of a libqrencode module byte is its colour, 1 for dark; the other bits
    // describe the module's role and are dropped.
    for (qsizetype i = 0; i < symbol.m_modules.size(); ++i)
        symbol.m_modules[i] = char(code->data[i] & 1);
    return symbol;
}

} // namespace dexaro
