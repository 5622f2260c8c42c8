// The UTF-8 input decoder behind every text command. The first byte seeds the
// piece sizes; the rest is the input. However the bytes are split, fed to the
// decoder or read from a device that returns short reads, the text is the
// same, and well-formed input decodes to exactly its characters.
#include "FuzzSupport.h"

#include "core/io/Utf8Decoder.h"
#include "core/io/Utf8Reader.h"

#include <QIODevice>

#include <algorithm>

using namespace dexaro;

namespace {

// A device that hands out at most `step` bytes per read, like a pipe.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(QByteArrayView bytes, qsizetype step)
        : m_bytes(bytes)
        , m_step(step)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qsizetype length = std::min({qsizetype(maxSize), m_step, m_bytes.size() - m_offset});
        std::copy_n(m_bytes.data() + m_offset, length, data);
        m_offset += length;
        return length;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_bytes;
    qsizetype m_step;
    qsizetype m_offset = 0;
};

QString decodeInPieces(QByteArrayView bytes, quint8 seed)
{
    Utf8Decoder decoder;
    QString text(Utf8Decoder::maxUnits(bytes.size()) + 1, Qt::Uninitialized);
    QChar *out = text.data();
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const qsizetype length =
            qMin<qsizetype>(1 + (seed + quint8(bytes[offset])) % 5, bytes.size() - offset);
        out = decoder.decode(bytes.sliced(offset, length), out);
        offset += length;
    }
    out = decoder.finish(out);
    text.truncate(out - text.data());
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const quint8 seed = data[0];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    Utf8Decoder whole;
    QString text(Utf8Decoder::maxUnits(bytes.size()) + 1, Qt::Uninitialized);
    QChar *end = whole.finish(whole.decode(bytes, text.data()));
    text.truncate(end - text.data());
    FUZZ_CHECK(text.isValidUtf16(), text);
    if (fuzz::isWellFormedUtf8(bytes))
        FUZZ_CHECK(text.toUtf8() == bytes, text);
    else
        FUZZ_CHECK(text.contains(QChar::ReplacementCharacter), text);

    FUZZ_CHECK(decodeInPieces(bytes, seed) == text, QString::fromLatin1(bytes.toByteArray().toHex(' ')));

    const qint64 expected[] = {0, bytes.size(), bytes.size() / 2, bytes.size() * 2 + 1};
    TrickleDevice device(bytes, 1 + seed % 7);
    const QString read = readUtf8(device, expected[seed / 8 % 4]);
    FUZZ_CHECK(read == text, QString::fromLatin1(bytes.toByteArray().toHex(' ')));
    return 0;
}
