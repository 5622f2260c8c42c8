/*
 * Checks that data survives compressing and decompressing in gzip, zlib and raw deflate, and that
 * damaged, oversized or mismatched input fails with an exact message. The same formats are
 * exercised through several layers: whole buffers with Compression, chunk by chunk with Inflater,
 * and Base64 text and files with CompressionStreams. Failing calls go through one helper that
 * turns a ToolException into its message, so the wording shown to users is part of what is tested.
 * Inputs are built in the code or from a fixed seed, so each run sees the same bytes.
 */
#include "core/compression/CompressionStreams.h"
#include "core/encoding/Base64Tools.h"
#include "core/errors/ToolException.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

// Lets a format be a column of a test table, which addColumn and QFETCH need in order to store it.
Q_DECLARE_METATYPE(dexaro::CompressionFormat)

namespace {

// Returns the message of the ToolException that work throws, or an empty string if it throws
// nothing. A comparison with an expected message therefore also fails when the call wrongly
// succeeds. Other exception types pass through.
QString errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ToolException &error) {
        return error.message();
    }
    return {};
}

// The seed fixes the sequence, so a failure can be repeated. Random bytes hardly compress, which
// keeps the compressed side as large as the input.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot without that ending then runs once per row.
class TestCompression : public QObject
{
    Q_OBJECT
private slots:
    void roundTrips_data();
    void roundTrips();
    void decodesKnownData_data();
    void decodesKnownData();
    void failures_data();
    void failures();
    void multiMemberGzip();
    void bombStopsAtTheLimit();
    void textsAsBase64();
    void filesStream();
    void detectsFormats();
};

void TestCompression::roundTrips_data()
{
    QTest::addColumn<CompressionFormat>("format");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("data");
    const QByteArray text = QByteArray("the quick brown fox jumps over the lazy dog ").repeated(500);
    const QByteArray binary = randomBytes(300000, 7); // more than one buffer in both directions
    for (const CompressionFormatInfo &info : compressionFormats()) {
        for (int level : {1, 6, 9}) {
            QTest::addRow("%s level %d text", qPrintable(info.name), level) << info.value << level << text;
            QTest::addRow("%s level %d binary", qPrintable(info.name), level)
                << info.value << level << binary;
        }
        // Empty input still makes a valid stream that decompresses to nothing. That differs from
        // decompressing zero bytes, which is an error in the failures table.
        QTest::addRow("%s empty", qPrintable(info.name)) << info.value << 6 << QByteArray();
    }
}

void TestCompression::roundTrips()
{
    QFETCH(CompressionFormat, format);
    QFETCH(int, level);
    QFETCH(QByteArray, data);
    const QByteArray compressed = Compression::compress(data, format, level);
    // Picks the text rows, because random or empty data can't shrink. The text is 44 bytes
    // repeated 500 times, 22,000 in all, so it must compress to less than 2,200.
    if (data.startsWith("the quick"))
        QVERIFY(compressed.size() < data.size() / 10);
    QCOMPARE(Compression::decompress(compressed, format), data);
    // Fed a byte at a time, the result is the same.
    QByteArray pieces;
    // The inflater keeps its state between calls to feed, so a header, block or check sum may be
    // split at any byte.
    Inflater inflater(format);
    for (qsizetype i = 0; i < std::min<qsizetype>(compressed.size(), 2000); ++i)
        inflater.feed(compressed.sliced(i, 1), [&](QByteArrayView bytes) { pieces += bytes; });
    // The first 2000 bytes go in singly and the rest at once, which keeps the large rows quick. A
    // shorter stream leaves an empty slice here, and feed must accept that.
    inflater.feed(compressed.sliced(std::min<qsizetype>(compressed.size(), 2000)),
                  [&](QByteArrayView bytes) { pieces += bytes; });
    // Comes after the last feed, since only then can a stream that stopped early be told from one
    // still waiting for input.
    inflater.finish();
    QCOMPARE(pieces, data);
}

void TestCompression::decodesKnownData_data()
{
    // Written by another implementation of the three formats.
    QTest::addColumn<CompressionFormat>("format");
    QTest::addColumn<QByteArray>("hex");
    // The seven bytes of the raw row appear unchanged inside the other two, which wrap them in a
    // header and a trailer.
    QTest::newRow("zlib") << CompressionFormat::zlib << QByteArray("789ccb48cdc9c90700062c0215");
    QTest::newRow("raw") << CompressionFormat::raw << QByteArray("cb48cdc9c90700");
    QTest::newRow("gzip") << CompressionFormat::gzip
                          << QByteArray("1f8b0800000000000203cb48cdc9c9070086a6103605000000");
}

void TestCompression::decodesKnownData()
{
    QFETCH(CompressionFormat, format);
    QFETCH(QByteArray, hex);
    QCOMPARE(Compression::decompress(QByteArray::fromHex(hex), format), QByteArray("hello"));
}

void TestCompression::failures_data()
{
    QTest::addColumn<CompressionFormat>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    const QByteArray gzip = QByteArray::fromHex("1f8b0800000000000203cb48cdc9c9070086a6103605000000");
    const QByteArray zlib = QByteArray::fromHex("789ccb48cdc9c90700062c0215");
    QTest::newRow("empty") << CompressionFormat::gzip << QByteArray() << "There is no compressed data.";
    // The last four bytes of a gzip trailer hold the length. Without them the deflate data is
    // whole, but the stream still counts as cut short.
    QTest::newRow("truncated gzip") << CompressionFormat::gzip << gzip.chopped(4)
                                    << "The gzip data is cut short: it ends before its last block.";
    QTest::newRow("truncated raw") << CompressionFormat::raw << QByteArray::fromHex("cb48cd")
                                   << "The Raw deflate data is cut short: it ends before its last block.";
    QByteArray badCrc = gzip;
    // A gzip trailer is a four-byte CRC followed by a four-byte length, so the sixth byte from the
    // end is inside the CRC. The XOR with a nonzero value is certain to change it.
    badCrc[gzip.size() - 6] = char(badCrc[gzip.size() - 6] ^ 0x55);
    QTest::newRow("gzip check sum") << CompressionFormat::gzip << badCrc
                                    << "The gzip data is damaged (incorrect data check).";
    QTest::newRow("not compressed") << CompressionFormat::zlib << QByteArray("hello world")
                                    << "The zlib data is damaged (incorrect header check).";
    // The hint about another format is added only when the bytes are recognised as one; the plain
    // text in the row above gets none.
    QTest::newRow("zlib read as gzip")
        << CompressionFormat::gzip << zlib
        << "The gzip data is damaged (incorrect header check). It looks like zlib data.";
    QTest::newRow("gzip read as zlib")
        << CompressionFormat::zlib << gzip
        << "The zlib data is damaged (incorrect header check). It looks like gzip data.";
    QTest::newRow("zlib with trailing data") << CompressionFormat::zlib << zlib + "x"
                                             << "The zlib data goes on after its end.";
    // Bytes after a gzip member are read as the start of another member, so this fails on the
    // header, while zlib allows just one stream and reports the extra data itself.
    QTest::newRow("gzip then garbage") << CompressionFormat::gzip << gzip + "garbage!"
                                       << "The gzip data is damaged (incorrect header check).";
    QTest::newRow("bad block type") << CompressionFormat::raw << QByteArray::fromHex("ff")
                                    << "The Raw deflate data is damaged (invalid block type).";
}

void TestCompression::failures()
{
    QFETCH(CompressionFormat, format);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    QCOMPARE(errorOf([&] { Compression::decompress(data, format); }), message);
}

// The third member holds no data, so an empty result from one member must not end the decoding.
void TestCompression::multiMemberGzip()
{
    // Concatenated gzip files (as `cat a.gz b.gz`) decode whole; zero
    // padding after the last member is skipped.
    const QByteArray joined = Compression::compress("first,", CompressionFormat::gzip, 6) +
                              Compression::compress("second,", CompressionFormat::gzip, 1) +
                              Compression::compress("", CompressionFormat::gzip, 9) +
                              Compression::compress("third", CompressionFormat::gzip, 9) +
                              QByteArray(512, '\0');
    QCOMPARE(Compression::decompress(joined, CompressionFormat::gzip), QByteArray("first,second,third"));
}

void TestCompression::bombStopsAtTheLimit()
{
    QCOMPARE(Inflater::defaultLimit, 1000LL * 1000 * 1000);
    // 50 MB of zeros compress to about 50 KB; the limit stops the output
    // at 10 MB, and no more than that ever reaches the sink.
    const QByteArray bomb =
        Compression::compress(QByteArray(50 * 1000 * 1000, '\0'), CompressionFormat::gzip, 9);
    QVERIFY(bomb.size() < 100000);
    qint64 received = 0;
    const QString message = errorOf([&] {
        Inflater inflater(CompressionFormat::gzip, 10 * 1000 * 1000);
        // Output reaches the sink before the limit is hit, so a caller must be ready to throw away
        // a partial result.
        inflater.feed(bomb, [&](QByteArrayView bytes) { received += bytes.size(); });
        inflater.finish();
    });
    // MB is decimal here: the limit of 10,000,000 bytes is shown as 10 MB.
    QCOMPARE(message, "The data decompresses to more than 10 MB, so decompressing stopped there.");
    QVERIFY(received <= 10 * 1000 * 1000);
}

void TestCompression::textsAsBase64()
{
    const QString text = QString::fromUtf8("Grüße 🚀 ").repeated(100);
    const CompressedText compressed = CompressionStreams::compressText(text, CompressionFormat::zlib, 9);
    // Sizes count UTF-8 bytes, not characters: each repeat is 13 bytes but 9 UTF-16 units, giving
    // 1300 against 900.
    QCOMPARE(compressed.textBytes, text.toUtf8().size());
    // The compressed size is taken before Base64 makes the data about a third longer.
    QCOMPARE(compressed.compressedBytes, Base64Tools::decode(compressed.text)->size());
    const CompressedText back = CompressionStreams::decompressText(compressed.text, CompressionFormat::zlib);
    QCOMPARE(back.text, text);
    QCOMPARE(back.textBytes, compressed.textBytes);

    // Spaces are valid text, so the size is the one thing that can fail. The text path stops at 10
    // MB, far below the default limit of the inflater.
    const QString bomb = Base64Tools::encode(
        Compression::compress(QByteArray(20 * 1000 * 1000, ' '), CompressionFormat::raw, 9));
    QCOMPARE(errorOf([&] { CompressionStreams::decompressText(bomb, CompressionFormat::raw); }),
             "The data decompresses to more than 10 MB, so decompressing stopped there. Decompress it as a "
             "file instead.");
    QCOMPARE(errorOf([] { CompressionStreams::decompressText("not base64!", CompressionFormat::gzip); }),
             "Input is not valid Base64.");
    // The literal is measured up to its zero byte, so two bytes are compressed, as the message
    // says. The byte 0xff can't occur in UTF-8.
    const QString binary =
        Base64Tools::encode(Compression::compress("\xff\xfe\x00", CompressionFormat::gzip, 6));
    QCOMPARE(errorOf([&] { CompressionStreams::decompressText(binary, CompressionFormat::gzip); }),
             "Decompressed 2 bytes of binary data that isn't UTF-8 text; decompress it as a file instead.");
}

void TestCompression::filesStream()
{
    QTemporaryDir dir;
    const QString original = dir.filePath("data.bin");
    const QByteArray data = randomBytes(3 * 1000 * 1000, 3) + QByteArray(2 * 1000 * 1000, 'a');
    QFile file(original);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    // Closing flushes the buffered bytes; convertFile opens the path anew and could otherwise read
    // a shorter file.
    file.close();

    const StreamSizes packed = CompressionStreams::convertFile(original, dir.filePath("data.bin.gz"), true,
                                                               CompressionFormat::gzip, 6);
    QCOMPARE(packed.input, data.size());
    // Compares with the size on disk, so the output must be fully written by the time convertFile
    // returns.
    QCOMPARE(packed.output, QFileInfo(dir.filePath("data.bin.gz")).size());
    const StreamSizes unpacked = CompressionStreams::convertFile(
        dir.filePath("data.bin.gz"), dir.filePath("back"), false, CompressionFormat::gzip, 6);
    QCOMPARE(unpacked.output, data.size());
    QFile back(dir.filePath("back"));
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), data);

    // A failed run leaves no output file behind.
    QCOMPARE(errorOf([&] {
                 CompressionStreams::convertFile(original, dir.filePath("never"), false,
                                                 CompressionFormat::gzip, 6);
             }).left(19),
             QString("The gzip data is da"));
    QVERIFY(!QFile::exists(dir.filePath("never")));
    // Opening the output for writing would empty the input before it was read, so equal paths are
    // refused.
    QCOMPARE(errorOf([&] {
                 CompressionStreams::convertFile(original, original, true, CompressionFormat::gzip, 6);
             }),
             "The output file must not be the input file.");
}

void TestCompression::detectsFormats()
{
    QCOMPARE(detectCompressionFormat(Compression::compress("x", CompressionFormat::gzip, 6)),
             CompressionFormat::gzip);
    // The zlib header also records a rough compression level, so these levels give different
    // second bytes and detection must accept each.
    for (int level : {1, 6, 9})
        QCOMPARE(detectCompressionFormat(Compression::compress("x", CompressionFormat::zlib, level)),
                 CompressionFormat::zlib);
    QCOMPARE(detectCompressionFormat("plain"), std::nullopt);
    QCOMPARE(detectCompressionFormat(""), std::nullopt);
}

QTEST_APPLESS_MAIN(TestCompression)
#include "tst_compression.moc"
