/*
 * Feeds damaged pictures through standard input to the image conversion of the command line tool
 * and checks how it fails. The pictures are drawn and encoded at run time, then cut short or
 * altered, one data row per kind of damage. Every row must end in the same way, so the rows hold
 * only the bytes.
 */
#include "CliRunner.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTest>

// Image failures on the command line: one line of our own on standard error,
// none of the codecs' chatter.
class TestCliImages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void damagedImageFailsWithOneLine_data();
    void damagedImageFailsWithOneLine();
};

namespace {

QByteArray encoded(const char *format)
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, (x * y) % 256, y * 4));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Works on its own copy, so the same png can serve other rows. XOR with 0x55 always changes the
// byte; the index must lie inside the array.
QByteArray withFlippedByte(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x55);
    return bytes;
}

} // namespace

void TestCliImages::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions, so a missing binary is reported
    // once.
    QVERIFY2(QFileInfo(cliPath()).isExecutable(), qPrintable(cliPath()));
}

void TestCliImages::damagedImageFailsWithOneLine_data()
{
    QTest::addColumn<QByteArray>("image");
    const QByteArray png = encoded("png");
    const QByteArray tiff = encoded("tiff");
    const QByteArray jpeg = encoded("jpeg");
    const QByteArray bmp = encoded("bmp");
    QTest::newRow("png cut short") << png.left(png.size() / 2);
    QTest::newRow("png with a bad checksum") << withFlippedByte(png, png.size() / 2);
    QTest::newRow("tiff cut short") << tiff.left(tiff.size() / 2);
    QTest::newRow("tiff without its directory") << tiff.left(tiff.size() - 200);
    QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("bmp cut short") << bmp.left(bmp.size() / 2);
}

void TestCliImages::damagedImageFailsWithOneLine()
{
    QFETCH(QByteArray, image);
    const CliRun run = runCli({"image", "convert", "--to", "png", "-", "-"}, image);
    QCOMPARE(run.exitCode, 1);
    // One newline in total, and that one at the end, rules out further lines before or after the
    // message.
    QVERIFY2(run.err.startsWith("This image couldn't be decoded: ") && run.err.count('\n') == 1 &&
                 run.err.endsWith('\n'),
             run.err.constData());
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliImages)
#include "tst_cli_images.moc"
