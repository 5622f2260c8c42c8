#include "ImageFixtures.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/ImageDecoder.h"
#include "core/image_tools/ImageTools.h"

#include <QTest>

using namespace dexaro;

// Damaged images and tiny files that declare huge ones: refused with a
// message before their pixels are allocated, never converted with rows of
// whatever memory held (a BMP cut short used to convert with exit 0 and
// heap garbage in its missing rows).
namespace {

const QString damaged = QStringLiteral("This image couldn't be decoded: the file is damaged or incomplete.");
const QString psdDamaged = QStringLiteral("This PSD file is damaged or incomplete.");

QString messageOf(const QByteArray &bytes)
{
    try {
        ImageTools::convert({bytes, ImageFormat::png, 85});
    } catch (const ToolException &e) {
        return e.message();
    }
    return QStringLiteral("(converted)");
}

QByteArray cut(const QByteArray &bytes, qsizetype missing)
{
    return bytes.left(bytes.size() - missing);
}

// An 8-bit palette BMP, run-length encoded: one run per row, then the end mark.
QByteArray rle8Bmp(int width, int height)
{
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        pixels.append(char(width));
        pixels.append(char(y % 2));
        pixels.append(2, '\0'); // end of line
    }
    pixels.append("\0\1", 2); // end of bitmap
    QByteArray out("BM");
    const int offset = 14 + 40 + 2 * 4;
    fixtures::appendLe16(out, 0), fixtures::appendLe16(out, 0); // file size (unused)
    out.append(4, '\0');
    fixtures::appendLe16(out, offset), fixtures::appendLe16(out, 0);
    QByteArray info;
    for (const quint32 field : {40u, quint32(width), quint32(height)})
        fixtures::appendLe16(info, int(field & 0xffff)), fixtures::appendLe16(info, int(field >> 16));
    fixtures::appendLe16(info, 1);
    fixtures::appendLe16(info, 8);
    for (const quint32 field : {1u, quint32(pixels.size()), 2835u, 2835u, 2u, 2u})
        fixtures::appendLe16(info, int(field & 0xffff)), fixtures::appendLe16(info, int(field >> 16));
    out.append(info);
    out.append("\0\0\xff\0\xff\0\0\0", 8); // red, blue
    out.append(pixels);
    return out;
}

// A run-length TGA header for width × height 24-bit pixels followed by `data`.
QByteArray rleTga(int width, int height, const QByteArray &data)
{
    QByteArray out(3, '\0');
    out[2] = 10;
    out.append(5, '\0');
    fixtures::appendLe16(out, 0);
    fixtures::appendLe16(out, 0);
    fixtures::appendLe16(out, width);
    fixtures::appendLe16(out, height);
    out.append(char(24));
    out.append(char(0x20));
    return out + data;
}

// A 16-bit RLE PSD whose rows all claim to be packed into zero bytes.
QByteArray psdOfEmptyRows(int side)
{
    QByteArray out("8BPS");
    fixtures::appendBe(out, 1, 2);
    out.append(6, '\0');
    fixtures::appendBe(out, 3, 2);
    fixtures::appendBe(out, quint32(side), 4);
    fixtures::appendBe(out, quint32(side), 4);
    fixtures::appendBe(out, 16, 2);
    fixtures::appendBe(out, 3, 2);
    out.append(12, '\0'); // no colour data, resources or layers
    fixtures::appendBe(out, 1, 2);
    out.append(QByteArray(3 * side * 2, '\0'));
    return out;
}

// The JPEG with its frame header changed to declare width × height.
QByteArray jpegDeclaring(const QByteArray &jpeg, int width, int height)
{
    QByteArray out = jpeg;
    const qsizetype frame = out.indexOf("\xff\xc0");
    out[frame + 5] = char(height >> 8);
    out[frame + 6] = char(height);
    out[frame + 7] = char(width >> 8);
    out[frame + 8] = char(width);
    return out;
}

QByteArray progressiveJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

QByteArray pngWithText(const QList<std::pair<QByteArray, QByteArray>> &compressedTexts)
{
    const QByteArray png = fixtures::qtEncoded(fixtures::reference(false), "png");
    QByteArray out = png.left(8 + 25); // signature and header chunk
    for (const auto &[keyword, text] : compressedTexts)
        fixtures::appendPngChunk(out, "zTXt", keyword + QByteArray("\0\0", 2) + qCompress(text).mid(4));
    return out + png.mid(8 + 25);
}

} // namespace

class TestDamagedImages : public QObject
{
    Q_OBJECT

private slots:
    void refusedWithAMessage_data();
    void refusedWithAMessage();
    void completeFilesStillConvert_data();
    void completeFilesStillConvert();
    void oversizePngMetadataIsDropped();
};

void TestDamagedImages::refusedWithAMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QImage opaque = fixtures::reference(false);
    const QImage big = opaque.scaled(256, 128); // several rows per kilobyte
    const QByteArray bmp = fixtures::qtEncoded(big, "bmp");
    QTest::newRow("bmp cut by a byte") << cut(bmp, 1) << damaged;
    QTest::newRow("bmp cut in half") << bmp.left(bmp.size() / 2) << damaged;
    QTest::newRow("bmp headers only") << bmp.left(60) << damaged;
    QByteArray huge = bmp;
    qToLittleEndian<qint32>(2000000000, huge.data() + 18);
    qToLittleEndian<qint32>(-2000000000, huge.data() + 22);
    QTest::newRow("bmp declaring 2e9 x 2e9, top-down") << huge << damaged;
    QTest::newRow("rle bmp without its end") << cut(rle8Bmp(64, 32), 6) << damaged;
    // The reader would leave the pixels no run sets as whatever memory held.
    QTest::newRow("rle bmp ending early")
        << rle8Bmp(64, 32).left(rle8Bmp(64, 32).size() - 6) + QByteArray("\0\1", 2) << damaged;
    QByteArray shortRow = rle8Bmp(64, 32);
    shortRow[62] = 10;
    QTest::newRow("rle bmp row ending early") << shortRow << damaged;
    const QByteArray jpeg = fixtures::qtEncoded(big, "jpeg");
    QTest::newRow("jpeg without its end marker") << cut(jpeg, 2) << damaged;
    QTest::newRow("jpeg cut in half") << jpeg.left(jpeg.size() / 2) << damaged;
    const QByteArray progressive = progressiveJpeg(big);
    QTest::newRow("progressive jpeg cut short") << progressive.left(progressive.size() * 3 / 4) << damaged;
    QTest::newRow("jpeg declaring 10000 x 10000") << jpegDeclaring(jpeg, 10000, 10000) << damaged;
    const QByteArray gif = ImageTools::convert({fixtures::qtEncoded(big, "png"), ImageFormat::gif, 85});
    QTest::newRow("gif cut short") << cut(gif, 8) << damaged;
    const QByteArray tga = fixtures::tga(big, true, false);
    QTest::newRow("rle tga cut short") << cut(tga, 3) << damaged;
    // 24 bytes: one packet of 128 pixels for a header declaring 99 megapixels.
    QTest::newRow("rle tga declaring 99 megapixels")
        << rleTga(10000, 9900, QByteArray("\xff\x01\x02\x03\0\0", 6)) << damaged;
    QTest::newRow("psd 10000 x 10000 of empty rows") << psdOfEmptyRows(10000) << psdDamaged;
    QTest::newRow("psd rows shorter than any packing") << psdOfEmptyRows(300) << psdDamaged;
}

void TestDamagedImages::refusedWithAMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(messageOf(bytes), message);
}

// The checks are exact: whole files of the same kinds convert.
void TestDamagedImages::completeFilesStillConvert_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QImage big = fixtures::reference(false).scaled(256, 128);
    QTest::newRow("bmp") << fixtures::qtEncoded(big, "bmp");
    QTest::newRow("rle bmp") << rle8Bmp(64, 32);
    const QByteArray jpeg = fixtures::qtEncoded(big, "jpeg");
    QTest::newRow("jpeg") << jpeg;
    QTest::newRow("jpeg with data after the end") << jpeg + "trailing";
    QTest::newRow("jpeg with stray bytes before a marker")
        << jpeg.left(2) + QByteArray(3, '\0') + jpeg.mid(2);
    QTest::newRow("progressive jpeg") << progressiveJpeg(big);
    QTest::newRow("gif") << ImageTools::convert({fixtures::qtEncoded(big, "png"), ImageFormat::gif, 85});
    QTest::newRow("rle tga") << fixtures::tga(big, true, false);
    QTest::newRow("one packet for a whole rle tga") << rleTga(128, 1, QByteArray("\xff\x01\x02\x03", 4));
}

void TestDamagedImages::completeFilesStillConvert()
{
    QFETCH(QByteArray, bytes);
    const QImage image = image_decoder::decode(ImageTools::convert({bytes, ImageFormat::png, 85}));
    QVERIFY(!image.isNull());
}

// Compressed text that inflates past the metadata budget is left out before
// the PNG reader inflates it; ordinary text and the pixels stay.
void TestDamagedImages::oversizePngMetadataIsDropped()
{
    const QByteArray bomb(64 * 1000 * 1000, 'a'); // about 62 KB compressed
    const QByteArray png = pngWithText({{"Author", "Dexaro tests"}, {"Comment", bomb}, {"Title", "small"}});
    QVERIFY(png.size() < 100 * 1000);
    const QImage image = image_decoder::decode(png);
    QCOMPARE(image.size(), QSize(fixtures::width, fixtures::height));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.text("Author"), QString("Dexaro tests"));
    QCOMPARE(image.text("Title"), QString("small"));
    QVERIFY(image.text("Comment").isEmpty());

    const QImage ordinary = image_decoder::decode(pngWithText({{"Comment", QByteArray(100000, 'b')}}));
    QCOMPARE(ordinary.text("Comment").size(), 100000);
}

QTEST_GUILESS_MAIN(TestDamagedImages)
#include "tst_damaged_images.moc"
