#include "core/io/Utf8Reader.h"

#include "core/io/HugePageAdvice.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>

namespace dexaro {

namespace {

constexpr qsizetype pieceSize = 1 << 20;

// Where the last UTF-8 sequence of `bytes` starts when it is cut short by the
// end of the piece; `bytes.size()` when the piece ends on a boundary.
qsizetype completeLength(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = quint8(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

} // namespace

QString readUtf8(QIODevice &device, qint64 expectedBytes)
{
    // UTF-8 never gives more UTF-16 units than it has bytes.
    QString text(qsizetype(std::max<qint64>(expectedBytes, 0)), Qt::Uninitialized);
    if (!text.isEmpty())
        adviseHugePages(text.data(), std::size_t(text.size()) * sizeof(QChar));
    qsizetype used = 0;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray piece(pieceSize + 3, Qt::Uninitialized);
    qsizetype carried = 0; // bytes of a sequence cut by the previous piece
    for (;;) {
        const qint64 got = device.read(piece.data() + carried, pieceSize);
        if (got <= 0)
            break;
        const qsizetype available = carried + qsizetype(got);
        // Only whole sequences go to the decoder, so it never holds bytes back.
        const qsizetype whole = completeLength(QByteArrayView(piece.constData(), available));
        if (used + whole > text.size())
            text.resize(std::max(text.size() * 2, used + whole));
        used = decoder.appendToBuffer(text.data() + used, QByteArrayView(piece.constData(), whole)) -
               text.constData();
        carried = available - whole;
        if (whole > 0) // when nothing was whole, the carried bytes are already in place
            std::copy(piece.constData() + whole, piece.constData() + available, piece.data());
    }
    text.truncate(used);
    if (carried > 0)
        text += QString::fromUtf8(piece.constData(), carried); // cut short for good: U+FFFD
    return text;
}

} // namespace dexaro
