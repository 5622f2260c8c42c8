/*
 * Checks the QR code images made by ImageTools::qrCode against the module grid that
 * QrSymbol::encode gives for the same text and correction level. Size, colours and quiet zone are
 * verified on the decoded image, and refused input by its message. One test writes an image to
 * disk and has the external program zbarimg read it, which checks the code independently of the
 * encoder; it is skipped where that program isn't installed.
 */
#include "core/errors/ToolException.h"
#include "core/image_tools/ImageTools.h"
#include "core/qr/QrRenderer.h"
#include "core/qr/QrSymbol.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

// Makes the type known to Qt's meta-type system, which carries the values from addColumn to
// QFETCH.
Q_DECLARE_METATYPE(dexaro::QrCorrection)

namespace {

// Gives the message of the ToolException thrown by the action, or an empty string if it returns
// normally, so one comparison covers both outcomes. Other exceptions pass through to the caller.
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ToolException &e) {
        return e.message();
    }
    return QString();
}

QString zbarimg()
{
    // The result is empty when the program is not found on the search path.
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
}

} // namespace

class TestQr : public QObject
{
    Q_OBJECT

private slots:
    void imageSideIsWholeModulesWithQuietZone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QrCorrection>("correction");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("modules");
        QTest::addColumn<int>("side");
        // 19 bytes need version 2 (25 modules) at M: scale 512 / 33 = 15.
        QTest::newRow("version 2 at 512")
            << QStringLiteral("https://example.com") << QrCorrection::medium << 512 << 25 << 495;
        // 25 modules and four of quiet zone on each side make 33, and 330 / 33 is exactly 10, so
        // nothing is rounded away.
        QTest::newRow("exact fit") << QStringLiteral("https://example.com") << QrCorrection::medium << 330
                                   << 25 << 330;
        // 2900 bytes only fit version 40 (177 modules): below one pixel per module the scale stays 1.
        QTest::newRow("version 40 at 128")
            << QString(2900, QLatin1Char('a')) << QrCorrection::low << 128 << 177 << 185;
        // The requested size isn't an upper limit: 21 + 8 modules at the smallest scale of 1 give
        // 29 pixels.
        QTest::newRow("one pixel") << QStringLiteral("1") << QrCorrection::high << 1 << 21 << 29;
    }

    void imageSideIsWholeModulesWithQuietZone()
    {
        QFETCH(QString, text);
        QFETCH(QrCorrection, correction);
        QFETCH(int, requested);
        QFETCH(int, modules);
        QFETCH(int, side);
        // The module count is checked by itself, so a wrong version can be told from a wrong
        // scale.
        QCOMPARE(QrSymbol::encode(text, correction).size(), modules);
        const QImage image =
            QImage::fromData(ImageTools::qrCode({text, correction, requested, 0x000000, 0xFFFFFF}));
        QCOMPARE(image.size(), QSize(side, side));
    }

    void modulesAreDrawnInTheChosenColours()
    {
        const QString text = QStringLiteral("https://dexaro.app");
        const QrSymbol symbol = QrSymbol::encode(text, QrCorrection::quartile);
        const QImage image =
            QImage::fromData(ImageTools::qrCode({text, QrCorrection::quartile, 300, 0x1E3A8A, 0xFEF3C7}));
        // The scale is worked out from the image, with 8 for the quiet zone on both sides. Integer
        // division would hide a remainder, so the next check multiplies back to show that the
        // width is a whole number of modules.
        const int scale = image.width() / (symbol.size() + 8);
        QCOMPARE(image.width(), (symbol.size() + 8) * scale);
        const QRgb dark = qRgb(0x1E, 0x3A, 0x8A);
        const QRgb light = qRgb(0xFE, 0xF3, 0xC7);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Dividing before taking off the 4 keeps the quiet zone negative. At scale 8, y =
                // 31 gives row -1 and y = 32 gives row 0; subtracting pixels first would round the
                // last rows of the border to 0.
                const int row = y / scale - 4;
                const int column = x / scale - 4;
                const bool inside = row >= 0 && column >= 0 && row < symbol.size() && column < symbol.size();
                // The test for inside comes first, so isDark is not asked about modules beyond the
                // symbol.
                const QRgb expected = inside && symbol.isDark(row, column) ? dark : light;
                if (image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
        }
        // The finder pattern's corner is dark, the quiet zone light.
        QVERIFY(symbol.isDark(0, 0));
        QCOMPARE(image.pixel(4 * scale, 4 * scale), dark);
        // One pixel up and left of the corner is still border, which catches a symbol drawn one
        // pixel off.
        QCOMPARE(image.pixel(4 * scale - 1, 4 * scale - 1), light);
    }

    void failuresHaveTheirMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QrCorrection>("correction");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QrCorrection::medium << 512
                               << QStringLiteral("Enter text to encode.");
        QTest::newRow("too long at H")
            << QString(2000, QLatin1Char('x')) << QrCorrection::high << 512
            << QStringLiteral("Too much text for a QR code at correction level H.");
        QTest::newRow("too long at L")
            << QString(3000, QLatin1Char('x')) << QrCorrection::low << 512
            << QStringLiteral("Too much text for a QR code at correction level L.");
        // The same 2000 characters are refused at level H above, so the limit depends on the
        // correction level. The empty message means success.
        QTest::newRow("fits at L") << QString(2000, QLatin1Char('x')) << QrCorrection::low << 512
                                   << QString();
        QTest::newRow("zero size") << QStringLiteral("a") << QrCorrection::medium << 0
                                   << QStringLiteral("The QR code size must be between 1 and 4,096 pixels.");
        QTest::newRow("huge size") << QStringLiteral("a") << QrCorrection::medium << 100000
                                   << QStringLiteral("The QR code size must be between 1 and 4,096 pixels.");
    }

    void failuresHaveTheirMessages()
    {
        QFETCH(QString, text);
        QFETCH(QrCorrection, correction);
        QFETCH(int, size);
        QFETCH(QString, message);
        // The colours play no part in these cases, so plain black and white are passed.
        QCOMPARE(messageOf([&] { ImageTools::qrCode({text, correction, size, 0, 0xFFFFFF}); }), message);
    }

    void aTextWithNulIsEncodedWhole()
    {
        const QString withNul = QStringLiteral("a") + QChar(0) + QString(40, QLatin1Char('b'));
        // If the text were handed on as a C string, it would end after the a and both symbols
        // would have the same size. The 40 letters behind the NUL are enough to need a larger one.
        QVERIFY(QrSymbol::encode(withNul, QrCorrection::medium).size() >
                QrSymbol::encode(QStringLiteral("a"), QrCorrection::medium).size());
    }

    void decodesBackWithARealReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QrCorrection>("correction");
        QTest::newRow("address") << QStringLiteral("https://dexaro.app/tools?x=1&y=2")
                                 << QrCorrection::medium;
        QTest::newRow("digits") << QStringLiteral("0123456789012345678901234567890") << QrCorrection::high;
        // Letters of two, three and four UTF-8 bytes are mixed, so a wrong text encoding shows in
        // the comparison.
        QTest::newRow("utf-8") << QStringLiteral("Grüße, 日本語 and 🎉") << QrCorrection::quartile;
        QTest::newRow("long") << QString(1200, QLatin1Char('q')) << QrCorrection::low;
    }

    void decodesBackWithARealReader()
    {
        QFETCH(QString, text);
        QFETCH(QrCorrection, correction);
        if (zbarimg().isEmpty())
            QSKIP("zbarimg is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("code.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ImageTools::qrCode({text, correction, 1024, 0x14532D, 0xF8FAFC}));
        // Closing writes out the buffered data; before that, the reader could find an incomplete
        // image.
        file.close();

        QProcess reader;
        // The raw option makes the program print the contents without the name of the code type in
        // front.
        reader.start(zbarimg(),
                     {QStringLiteral("-Sbinary"), QStringLiteral("--raw"), QStringLiteral("-q"), path});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        QByteArray decoded = reader.readAllStandardOutput();
        // The reader ends its output with a line break that isn't part of the text, so just one is
        // removed.
        if (decoded.endsWith('\n'))
            decoded.chop(1);
        QCOMPARE(QString::fromUtf8(decoded), text);
    }
};

// Creates a core application object for QProcess to work with, without needing a display.
QTEST_GUILESS_MAIN(TestQr)
#include "tst_qr.moc"
