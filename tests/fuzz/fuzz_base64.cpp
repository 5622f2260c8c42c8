// Base64 and strict UTF-8: encoding then decoding gives the bytes back in
// either alphabet; lenient decoding of any text never fails badly; the
// streamed decoder agrees with the whole one however the input is cut; strict
// UTF-8 accepts exactly the well-formed byte sequences.
#include "FuzzSupport.h"

#include "core/encoding/Base64Tools.h"
#include "core/encoding/StrictUtf8.h"
#include "core/errors/ToolException.h"

#include <algorithm>

using namespace dexaro;

namespace {

void checkRoundTrip(const QByteArray &bytes)
{
    for (const bool urlSafe : {false, true}) {
        const QString encoded = Base64Tools::encode(bytes, urlSafe);
        FUZZ_CHECK(Base64Tools::encodeToBytes(bytes, urlSafe) == encoded.toLatin1(), encoded);
        const std::optional<QByteArray> decoded = Base64Tools::decode(encoded);
        FUZZ_CHECK(decoded && *decoded == bytes, encoded);
    }
}

// Feeds the text in pieces whose lengths come from the text itself.
std::optional<QByteArray> decodeInPieces(const QByteArray &text)
{
    Base64StreamDecoder decoder;
    QByteArray result;
    qsizetype offset = 0;
    while (offset < text.size()) {
        const qsizetype length = qMin<qsizetype>(1 + quint8(text[offset]) % 7, text.size() - offset);
        const std::optional<QByteArray> piece = decoder.feed(QByteArrayView(text).sliced(offset, length));
        if (!piece)
            return std::nullopt;
        result += *piece;
        offset += length;
    }
    const std::optional<QByteArray> last = decoder.finish();
    if (!last)
        return std::nullopt;
    return result + *last;
}

void checkStrictUtf8(const QByteArray &bytes)
{
    const std::optional<QString> strict = decodeStrictUtf8(bytes);
    FUZZ_CHECK(strict.has_value() == fuzz::isWellFormedUtf8(bytes), QString::fromLatin1(bytes.toHex(' ')));
    if (strict)
        FUZZ_CHECK(strict->toUtf8() == bytes, QString::fromLatin1(bytes.toHex(' ')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRoundTrip(bytes);
    checkStrictUtf8(bytes);

    const std::optional<QByteArray> whole = Base64Tools::decodeBytes(bytes);
    const std::optional<QByteArray> streamed = decodeInPieces(bytes);
    FUZZ_CHECK(whole.has_value() == streamed.has_value() && (!whole || *whole == *streamed),
               QString::fromLatin1(bytes));

    const QString text = QString::fromUtf8(bytes);
    const std::optional<QByteArray> fromText = Base64Tools::decode(text);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; });
    if (ascii)
        FUZZ_CHECK(fromText == whole, text);
    try {
        Base64Tools::decodeText(text);
    } catch (const ToolException &) {
    }
    FUZZ_CHECK(Base64Tools::decodeText(Base64Tools::encodeText(text)) == text, text);
    return 0;
}
