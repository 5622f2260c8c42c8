#include "core/io/Utf8Reader.h"

#include "core/io/HugePageAdvice.h"
#include "core/io/Utf8Decoder.h"

#include <QIODevice>

#include <algorithm>

namespace dexaro {

namespace {

constexpr qsizetype pieceSize = 1 << 20;

} // namespace

QString readUtf8(QIODevice &device, qint64 expectedBytes)
{
    // UTF-8 never gives more UTF-16 units than it has bytes (plus what a
    // sequence left open by one piece adds to the next).
    QString text(Utf8Decoder::maxUnits(qsizetype(std::max<qint64>(expectedBytes, 0))), Qt::Uninitialized);
    adviseHugePages(text.data(), std::size_t(text.size()) * sizeof(QChar));
    qsizetype used = 0;
    Utf8Decoder decoder;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = device.read(piece.data(), pieceSize);
        if (got <= 0)
            break;
        const qsizetype room = used + Utf8Decoder::maxUnits(qsizetype(got));
        if (room > text.size())
            text.resize(std::max(text.size() * 2, room));
        used = decoder.decode(QByteArrayView(piece.constData(), qsizetype(got)), text.data() + used) -
               text.constData();
    }
    used = decoder.finish(text.data() + used) - text.constData();
    text.truncate(used);
    return text;
}

} // namespace dexaro
