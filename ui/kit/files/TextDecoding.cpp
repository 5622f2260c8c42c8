#include "ui/kit/files/TextDecoding.h"

#include <QLocale>
#include <QStringDecoder>

#include <cstring>

namespace dexaro {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte
// there starts none (the ranges of the Unicode standard's table of
// well-formed byte sequences: no overlong forms, no surrogates, nothing
// past U+10FFFF).
int wellFormedLength(const quint8 *bytes, qsizetype at, qsizetype size)
{
    const quint8 lead = bytes[at];
    auto continuation = [&](qsizetype i, quint8 low = 0x80, quint8 high = 0xBF) {
        return at + i < size && bytes[at + i] >= low && bytes[at + i] <= high;
    };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const quint8 low = lead == 0xE0 ? 0xA0 : 0x80;
        const quint8 high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const quint8 low = lead == 0xF0 ? 0x90 : 0x80;
        const quint8 high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

qsizetype countMalformedBytes(QByteArrayView view)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(view.data());
    const qsizetype size = view.size();
    qsizetype malformed = 0;
    qsizetype at = 0;
    while (at < size) {
        // Plain ASCII eight bytes at a time: most text is mostly ASCII.
        if (at + 8 <= size) {
            quint64 block;
            std::memcpy(&block, bytes + at, 8);
            if ((block & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const int length = wellFormedLength(bytes, at, size);
        if (length == 0) {
            ++malformed;
            ++at;
        } else {
            at += length;
        }
    }
    return malformed;
}

} // namespace

DecodedText decodeUtf8Text(QByteArrayView bytes)
{
    // Stateless: a sequence cut short by the end of the file becomes U+FFFD
    // too, instead of being held back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    DecodedText decoded;
    decoded.text = decoder.decode(bytes);
    if (decoder.hasError())
        decoded.replacedBytes = countMalformedBytes(bytes);
    return decoded;
}

QString replacedBytesMessage(qsizetype replacedBytes)
{
    const QString count = QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(replacedBytes));
    return QStringLiteral("The file is not valid UTF-8; %1 %2 replaced")
        .arg(count, replacedBytes == 1 ? QStringLiteral("byte was") : QStringLiteral("bytes were"));
}

} // namespace dexaro
