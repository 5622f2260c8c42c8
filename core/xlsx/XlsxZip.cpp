#include "core/errors/ToolException.h"
#include "core/xlsx/XlsxWriter.h"

#include <QtEndian>

#include <array>

namespace dexaro {

namespace {

// Local headers and data may not pass this offset: the end record stores
// 32-bit offsets and sizes, and we write no ZIP64 records.
constexpr qint64 maxLocalSection = 4294966271LL;

const std::array<quint32, 256> &crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    return table;
}

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Fields shared by the local header and the central directory record.
void putCommonBlock(QByteArray &out, quint32 crc, quint32 size, quint16 nameLength)
{
    put16(out, 20);     // version needed
    put16(out, 0x0800); // names are UTF-8
    put16(out, 0);      // stored
    put16(out, 0);      // time
    put16(out, 0x0021); // 1 January 1980
    put32(out, crc);
    put32(out, size); // compressed
    put32(out, size); // uncompressed
    put16(out, nameLength);
    put16(out, 0); // extra length
}

} // namespace

quint32 XlsxWriter::crc32(QByteArrayView data)
{
    const auto &table = crcTable();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

QByteArray XlsxWriter::zip(const QList<QPair<QString, QByteArray>> &entries)
{
    qint64 total = 0;
    for (const auto &[path, data] : entries)
        total += 30 + path.toUtf8().size() + data.size();
    if (total > maxLocalSection)
        throw ToolException(QStringLiteral("The sheet is too large to save."));

    QByteArray out;
    out.reserve(total + 128 * entries.size());
    QByteArray directory;
    for (const auto &[path, data] : entries) {
        const QByteArray name = path.toUtf8();
        const quint32 crc = crc32(data);
        const quint32 offset = quint32(out.size());
        out.append("PK\x03\x04", 4);
        putCommonBlock(out, crc, quint32(data.size()), quint16(name.size()));
        out.append(name);
        out.append(data);

        directory.append("PK\x01\x02", 4);
        put16(directory, 20); // version made by
        putCommonBlock(directory, crc, quint32(data.size()), quint16(name.size()));
        put16(directory, 0); // comment length
        put16(directory, 0); // disk number
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory.append(name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    out.append("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace dexaro
