/*
 * Feeds small in-memory pictures to ImageTools and judges the answers: converted bytes are decoded
 * again with Qt and compared pixel by pixel, and failures are compared by their message. Where a
 * test has a twin ending in _data, the twin fills a table and the test body runs once for each of
 * its rows, fetching the columns by name. The list from sources() feeds three of those tables:
 * conversion, detection and data URIs. near() and describe() do the colour comparison and its
 * failure text, and messageOf() turns a ToolException into a string that can be compared. No state
 * passes from one test to another.
 */
#include "ImageFixtures.h"

#include "core/encoding/Base64Tools.h"
#include "core/errors/ToolException.h"
#include "core/image_tools/ImageTools.h"

#include <QPainter>
#include <QTest>

// Lets ImageFormat be stored in a QVariant, which Qt Test needs for a table column and for QFETCH.
// The macro specialises a Qt template, so it has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(dexaro::ImageFormat)

using namespace dexaro;

namespace {

// One encoded input file, with what the tests may expect of its pixels.
struct Source
{
    // Starts the row name in the conversion table and is the key by which
    // detectsBySignature_data() finds an entry, so it must stay unique.
    const char *name;
    QByteArray bytes;
    // True where the picture was built with the transparent 4 × 4 corner. It decides which of
    // three outcomes is expected at pixel (1, 1).
    bool alpha;
    // True where the encoding itself shifts colours, which widens the tolerance even for a
    // lossless target.
    bool lossy;
};

// Builds each file afresh on every call. The order matters:
// dataUriNamesTheTypeAndDecodesBack_data() takes the GIF by its index, 2. The GIF comes from
// ImageTools::convert() itself, so if that throws, the tables built from this list fail as well as
// the GIF rows.
QList<Source> sources()
{
    const QImage withAlpha = fixtures::reference(true);
    const QImage opaque = fixtures::reference(false);
    QByteArray cur = fixtures::qtEncoded(withAlpha, "ico");
    // Byte 2 is the low byte of the little-endian type field: 1 means icon, 2 means cursor. The
    // rest of the file stays as the ICO writer made it.
    cur[2] = 2; // the cursor variant of the same container
    using fixtures::PsdOptions;
    // The PsdOptions values are, in order, channels, depth, mode, version and rle; matted keeps
    // its default, false. So {4, 16, 3, 1, true} is RGB plus alpha at 16 bits, packed. A
    // three-channel PSD has no place for alpha and is therefore built from the opaque picture.
    return {
        {"png", fixtures::qtEncoded(withAlpha, "png"), true, false},
        {"jpeg", fixtures::qtEncoded(opaque, "jpeg"), false, true},
        {"gif", ImageTools::convert({fixtures::qtEncoded(withAlpha, "png"), ImageFormat::gif, 85}), true,
         false},
        {"webp", fixtures::qtEncoded(withAlpha, "webp"), true, false},
        {"bmp", fixtures::qtEncoded(opaque, "bmp"), false, false},
        {"tiff", fixtures::qtEncoded(withAlpha, "tiff"), true, false},
        {"ico", fixtures::qtEncoded(withAlpha, "ico"), true, false},
        {"cur", cur, true, false},
        {"tga-bottom-up", fixtures::tga(withAlpha, false, false), true, false},
        {"tga-top-down", fixtures::tga(withAlpha, false, true), true, false},
        {"tga-rle", fixtures::tga(withAlpha, true, false), true, false},
        {"psd-8-raw-rgba", fixtures::psd(withAlpha, PsdOptions{4, 8, 3, 1, false}), true, false},
        {"psd-8-rle-rgb", fixtures::psd(opaque, PsdOptions{3, 8, 3, 1, true}), false, false},
        {"psd-16-raw-rgb", fixtures::psd(opaque, PsdOptions{3, 16, 3, 1, false}), false, false},
        {"psd-16-rle-rgba", fixtures::psd(withAlpha, PsdOptions{4, 16, 3, 1, true}), true, false},
    };
}

// Compares red, green and blue separately and ignores alpha, so callers that care about
// transparency test it themselves. The limit is inclusive and holds for each channel: (250, 10, 0)
// is near (255, 0, 0) at tolerance 60, but at 2 it isn't.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// Spells out all four components for failure messages, alpha included, since near() leaves it out.
QString describe(QRgb color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(qRed(color))
        .arg(qGreen(color))
        .arg(qBlue(color))
        .arg(qAlpha(color));
}

// A palette image of the reference's shape: the left half index 1, the right
// half index 0, and with three or more colours a 4 x 4 corner of index 2.
QImage paletted(QImage::Format format, const QList<QRgb> &colours)
{
    // In a palette format setPixel() takes an index rather than a colour. The colour table goes in
    // first because an Indexed8 image refuses an index its table doesn't hold.
    QImage image(fixtures::width, fixtures::height, format);
    image.setColorTable(colours);
    // The corner is tested before the halves, so it wins over the left half. With three colours
    // (1, 1) gets index 2, (5, 6) index 1 and (12, 5) index 0; with two colours (1, 1) gets index
    // 1 like the rest of its half.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours.size() > 2 && x < 4 && y < 4 ? 2 : x < image.width() / 2 ? 1 : 0);
    return image;
}

// Computes what a target without alpha should show. The canvas starts opaque white and the default
// composition mode draws over it, so a fully transparent pixel ends up white and blue at alpha 100
// becomes about (155, 155, 255).
QImage onWhite(const QImage &image)
{
    QImage flat(image.size(), QImage::Format_ARGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// Runs the action and returns the message of the ToolException it throws, or a null string if it
// finishes. Callers read an empty result as success. Any other exception type passes through to Qt
// Test.
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ToolException &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Holds no members, so each test builds its own input. Qt Test finds the private slots through the
// meta-object and pairs a test with its table by the _data suffix; renaming one without the other
// breaks the pair.
class TestImageTools : public QObject
{
    Q_OBJECT

private slots:
    // Crosses every entry of sources() with every format of image_formats::all(), so a format
    // added to either list is covered without a change here.
    void convertsEveryReadableFormatToEveryWritableOne_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("sourceAlpha");
        QTest::addColumn<bool>("lossy");
        QTest::addColumn<ImageFormat>("target");
        for (const Source &source : sources()) {
            for (ImageFormat target : image_formats::all()) {
                const QByteArray row =
                    QByteArray(source.name) + " to " + image_formats::info(target).extension.toLatin1();
                // Loss on either side is enough: a JPEG source saved as PNG keeps its JPEG errors,
                // and a PNG source picks them up when the target is JPEG.
                QTest::newRow(row.constData()) << source.bytes << source.alpha
                                               << (source.lossy || target == ImageFormat::jpeg) << target;
            }
        }
    }

    // Checks the converted file in three steps: its signature, its size, then one pixel from each
    // region of the reference picture.
    void convertsEveryReadableFormatToEveryWritableOne()
    {
        QFETCH(QByteArray, source);
        QFETCH(bool, sourceAlpha);
        QFETCH(bool, lossy);
        QFETCH(ImageFormat, target);

        QByteArray result;
        // Catching the exception here puts its text into the failure report of this row.
        const QString failure = messageOf([&] { result = ImageTools::convert({source, target, 90}); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const std::optional<DetectedImage> detected = ImageTools::detect(result);
        QVERIFY(detected);
        QCOMPARE(detected->extension, image_formats::info(target).extension);

        // The readers return different pixel formats; with everything in ARGB32, alpha and colour
        // can be read the same way for each target.
        const QImage image = QImage::fromData(result).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(fixtures::width, fixtures::height));
        const int tolerance = lossy ? 60 : 2;
        // The sample points keep clear of the edges, where lossy coding smears colours: red meets
        // blue at x = 8 and the transparent corner ends at 3, so (5, 6) is plain red and (12, 5)
        // plain blue.
        const QRgb red = image.pixel(5, 6);
        const QRgb blue = image.pixel(12, 5);
        QVERIFY2(near(red, qRgb(255, 0, 0), tolerance), qPrintable(describe(red)));
        QVERIFY2(near(blue, qRgb(0, 0, 255), tolerance), qPrintable(describe(blue)));

        // An opaque source must still be red here. A transparent one must stay transparent if the
        // target keeps alpha, and turn opaque white otherwise. The transparent pixels hold black,
        // so dropping alpha without blending would give black and fail.
        const QRgb corner = image.pixel(1, 1);
        if (!sourceAlpha)
            QVERIFY2(near(corner, qRgb(255, 0, 0), tolerance), qPrintable(describe(corner)));
        else if (image_formats::info(target).keepsAlpha)
            QVERIFY2(qAlpha(corner) == 0, qPrintable(describe(corner)));
        else
            QVERIFY2(qAlpha(corner) == 255 && near(corner, qRgb(255, 255, 255), tolerance),
                     qPrintable(describe(corner)));
    }

    // Pairs five palette pictures, with and without transparent entries, with four targets, which
    // makes 20 rows.
    void paletteImagesKeepColoursAndTransparency_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<ImageFormat>("target");
        // Index 0 fills the right half, 1 the left half and 2 the corner. In "1-bit with tRNS" the
        // whole left half is therefore transparent.
        const QList<std::pair<const char *, QImage>> sources = {
            {"1-bit", paletted(QImage::Format_Mono, {qRgb(0, 0, 255), qRgb(255, 0, 0)})},
            {"1-bit with tRNS", paletted(QImage::Format_Mono, {qRgb(0, 0, 255), qRgba(0, 0, 0, 0)})},
            {"8-bit", paletted(QImage::Format_Indexed8, {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 128, 0)})},
            {"8-bit with tRNS", paletted(QImage::Format_Indexed8,
                                         {qRgb(0, 0, 255), qRgba(0, 0, 0, 0), qRgba(255, 128, 0, 255)})},
            {"8-bit half transparent",
             paletted(QImage::Format_Indexed8, {qRgba(0, 0, 255, 100), qRgb(255, 0, 0), qRgba(0, 0, 0, 0)})},
        };
        for (const auto &[name, image] : sources)
            for (ImageFormat target :
                 {ImageFormat::png, ImageFormat::gif, ImageFormat::bmp, ImageFormat::tiff})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 to %2")
                                   .arg(QLatin1String(name), image_formats::info(target).extension)))
                    << image << target;
    }

    // Sends a palette PNG through convert() and compares every pixel, not just samples, because a
    // wrong table entry may show in one region only.
    void paletteImagesKeepColoursAndTransparency()
    {
        QFETCH(QImage, source);
        QFETCH(ImageFormat, target);
        const QByteArray png = fixtures::qtEncoded(source, "png");
        QCOMPARE(QImage::fromData(png).format(), source.format()); // really a palette PNG
        // The expectation is worked out from the source picture by Qt alone, independently of
        // ImageTools, and blended on white when the target can't hold alpha.
        QImage expected = source.convertToFormat(QImage::Format_ARGB32);
        const bool keepsAlpha = image_formats::info(target).keepsAlpha;
        if (!keepsAlpha)
            expected = onWhite(expected);
        // Recognises the "8-bit half transparent" row by its first palette entry. The value must
        // match the one in the table, or the GIF exception below no longer applies to that row.
        const bool halfTransparent = source.colorTable().first() == qRgba(0, 0, 255, 100);
        const QImage result =
            QImage::fromData(ImageTools::convert({png, target, 85})).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(result.size(), source.size());
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                const QRgb want = expected.pixel(x, y);
                const QRgb got = result.pixel(x, y);
                // GIF has no partial transparency: its writer decides each pixel on or off.
                if (target == ImageFormat::gif && halfTransparent && qAlpha(want) == 100)
                    continue;
                // A fully transparent pixel has no visible colour, so only its alpha counts.
                // Otherwise alpha must match exactly and each colour channel within 1.
                const bool same =
                    qAlpha(want) == 0 ? qAlpha(got) == 0 : qAlpha(got) == qAlpha(want) && near(got, want, 1);
                QVERIFY2(same, qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                              .arg(x)
                                              .arg(y)
                                              .arg(describe(got), describe(want))));
            }
        }
    }

    // Builds seven kinds of PSD at two depths, raw and packed: 28 rows.
    void psdPixelsAndChannelsAreKept_data()
    {
        QTest::addColumn<QByteArray>("psd");
        QTest::addColumn<QImage>("expected");
        // Opaque, 39 % and fully transparent pixels, in colour and in grey.
        QImage colour(3, 2, QImage::Format_ARGB32);
        // Three different channel values, so swapped colour channels would show up, which pure
        // grey or white would hide.
        colour.setPixel(0, 0, qRgb(17, 127, 238));
        colour.setPixel(1, 0, qRgba(17, 127, 238, 100));
        colour.setPixel(2, 0, qRgba(0, 0, 0, 0));
        colour.setPixel(0, 1, qRgb(255, 0, 0));
        colour.setPixel(1, 1, qRgba(250, 240, 200, 30));
        colour.setPixel(2, 1, qRgb(0, 0, 0));
        // The grey picture must have equal channels, because a Grayscale PSD stores one value per
        // pixel and comes back grey. psd() applies qGray() again, which leaves such a pixel
        // unchanged: (11g + 16g + 5g) / 32 = g.
        QImage grey = colour;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const QRgb c = colour.pixel(x, y);
                grey.setPixel(x, y, qRgba(qGray(c), qGray(c), qGray(c), qAlpha(c)));
            }
        using fixtures::PsdOptions;
        for (int depth : {8, 16}) {
            for (bool rle : {false, true}) {
                const QString kind = QStringLiteral("%1-bit %2").arg(depth).arg(rle ? "rle" : "raw");
                // Overwrites the depth and rle given in the options with those of the loops, so
                // the 8 and the false in the calls below have no effect.
                auto row = [&](const char *name, const QImage &image, PsdOptions options) {
                    options.depth = depth;
                    options.rle = rle;
                    QImage expected = image;
                    // Without a channel left over for alpha, RGB32 keeps the colour values and
                    // makes them opaque: (17, 127, 238, 100) is expected as (17, 127, 238), not
                    // blended.
                    if (options.channels == (options.mode == 1 ? 1 : 3)) // no alpha channel: opaque
                        expected = image.convertToFormat(QImage::Format_RGB32);
                    QTest::newRow(qPrintable(kind + QLatin1Char(' ') + QLatin1String(name)))
                        << fixtures::psd(image, options) << expected;
                };
                row("rgba straight", colour, PsdOptions{4, 8, 3, 1, false, false});
                row("rgba matted on white", colour, PsdOptions{4, 8, 3, 1, false, true});
                row("rgb", colour, PsdOptions{3, 8, 3, 1, false, false});
                // psd() writes alpha into each channel after the colours, here the fourth and the
                // fifth. The expected picture keeps its alpha, and the extra channel must not
                // disturb the pixels.
                row("rgb with a spare channel", colour, PsdOptions{5, 8, 3, 1, false, false});
                row("grey", grey, PsdOptions{1, 8, 1, 1, false, false});
                row("grey with alpha", grey, PsdOptions{2, 8, 1, 1, false, false});
                row("grey with alpha matted", grey, PsdOptions{2, 8, 1, 1, false, true});
            }
        }
    }

    // Uses two lossless targets that keep alpha, so a difference can't be put down to the output
    // format's limits.
    void psdPixelsAndChannelsAreKept()
    {
        QFETCH(QByteArray, psd);
        QFETCH(QImage, expected);
        for (ImageFormat target : {ImageFormat::png, ImageFormat::tiff}) {
            const QImage decoded = QImage::fromData(ImageTools::convert({psd, target, 85}));
            // Has to be asked before the conversion to ARGB32, a format that has an alpha channel
            // whatever the file held.
            QCOMPARE(decoded.hasAlphaChannel(), expected.hasAlphaChannel());
            // Qt's pixel() misreads some premultiplied TIFF layouts; compare in one format.
            const QImage result = decoded.convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(result.size(), expected.size());
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    // At alpha 30, one step in a matted value is worth 255 / 30 = 8.5 steps of the
                    // real colour. Blue 200 is stored as 249, and solving back gives (249 × 255 -
                    // 255 × 225) / 30 = 204. Hence the wider tolerance below alpha 50.
                    const QRgb want = expected.pixel(x, y);
                    const QRgb got = result.pixel(x, y);
                    // Matted colours lose precision where little of them shows.
                    const int tolerance = qAlpha(want) < 50 ? 12 : 2;
                    const bool same = qAlpha(want) == 0
                                          ? qAlpha(got) == 0
                                          : qAlpha(got) == qAlpha(want) && near(got, want, tolerance);
                    QVERIFY2(same, qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(describe(got), describe(want))));
                }
            }
        }
    }

    void semiTransparentPixelsBlendOnWhite()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        // Red at alpha 128 on white keeps red at 255, while green and blue become 255 × 127 / 255
        // = 127.
        image.setPixel(0, 0, qRgba(255, 0, 0, 128));
        // Opaque black guards the other end: it must come through exactly, without any white mixed
        // in.
        image.setPixel(1, 0, qRgba(0, 0, 0, 255));
        const QImage bmp =
            QImage::fromData(ImageTools::convert({fixtures::qtEncoded(image, "png"), ImageFormat::bmp, 85}));
        QVERIFY(!bmp.hasAlphaChannel());
        QVERIFY2(near(bmp.pixel(0, 0), qRgb(255, 127, 127), 2), qPrintable(describe(bmp.pixel(0, 0))));
        QCOMPARE(bmp.pixel(1, 0), qRgb(0, 0, 0));
    }

    // The reference is 16 × 8 with red on the left. A clockwise quarter turn moves red to the top,
    // a half turn to the right and a counter-clockwise turn to the bottom; redAt is a point well
    // inside that half.
    void exifOrientationIsApplied_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("redAt");
        QTest::newRow("upright") << 1 << QSize(16, 8) << QPoint(2, 4);
        QTest::newRow("rotated 90 clockwise") << 6 << QSize(8, 16) << QPoint(4, 2);
        QTest::newRow("rotated 180") << 3 << QSize(16, 8) << QPoint(13, 4);
        QTest::newRow("rotated 90 counter-clockwise") << 8 << QSize(8, 16) << QPoint(4, 13);
    }

    void exifOrientationIsApplied()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(QPoint, redAt);
        const QByteArray jpeg = fixtures::jpegWithOrientation(fixtures::reference(false), orientation);
        const QImage png = QImage::fromData(ImageTools::convert({jpeg, ImageFormat::png, 85}));
        // The size tells a quarter turn from none, but not which way it went, nor a half turn from
        // upright. The red point settles those.
        QCOMPARE(png.size(), size);
        QVERIFY2(near(png.pixel(redAt), qRgb(255, 0, 0), 60), qPrintable(describe(png.pixel(redAt))));
    }

    // Uses dense, irregular detail, since a flat picture compresses to much the same size at any
    // quality. Both calls get the same PNG, so only the quality differs.
    void jpegQualityChangesTheOutput()
    {
        QImage noise(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
        const QByteArray png = fixtures::qtEncoded(noise, "png");
        const QByteArray low = ImageTools::convert({png, ImageFormat::jpeg, 5});
        const QByteArray high = ImageTools::convert({png, ImageFormat::jpeg, 100});
        // Asks for a factor of more than two, so that a small accidental difference in size
        // doesn't pass.
        QVERIFY2(low.size() * 2 < high.size(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(low.size()).arg(high.size())));
    }

    void gifKeepsManyColoursCloseAndBlackOpaque()
    {
        // 4096 colours force the median cut; black and transparent pixels must
        // not be confused through the reserved index.
        QImage image(64, 64, QImage::Format_ARGB32);
        // Red follows x and green follows y in steps of 4, so each pixel has a colour of its own.
        // After two rows are replaced below, 62 × 64 = 3968 of them remain, far more than the 256
        // a GIF colour table holds.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        // Row 0 is transparent and row 1 opaque black, both with colour value 0, so only alpha
        // tells them apart.
        for (int x = 0; x < 64; ++x) {
            image.setPixel(x, 0, qRgba(0, 0, 0, 0));
            image.setPixel(x, 1, qRgb(0, 0, 0));
        }
        const QByteArray gif = ImageTools::convert({fixtures::qtEncoded(image, "png"), ImageFormat::gif, 85});
        const QImage decoded = QImage::fromData(gif, "gif").convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(decoded.size(), image.size());
        qint64 error = 0;
        // Starts below the two special rows, which are checked exactly at the end. Each gradient
        // pixel must also be opaque, or it has fallen into the transparent index.
        for (int y = 2; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QRgb a = image.pixel(x, y);
                const QRgb b = decoded.pixel(x, y);
                QCOMPARE(qAlpha(b), 255);
                error += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        }
        // Averages over 62 rows, 64 columns and 3 channels, 11904 values in all. Single pixels may
        // be further off as long as the mean stays under 4.
        const double meanError = double(error) / (62 * 64 * 3);
        QVERIFY2(meanError < 4.0, qPrintable(QString::number(meanError)));
        for (int x = 0; x < 64; ++x) {
            QCOMPARE(qAlpha(decoded.pixel(x, 0)), 0);
            QCOMPARE(decoded.pixel(x, 1), qRgb(0, 0, 0));
        }
    }

    // With 100 colours each one fits in the GIF table, so no merging is needed and the comparison
    // allows no tolerance.
    void gifOfFewColoursIsExact()
    {
        QImage image(10, 10, QImage::Format_RGB32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                image.setPixel(x, y, qRgb(x * 25, y * 25, 7)); // 100 colours
        const QImage decoded =
            QImage::fromData(ImageTools::convert({fixtures::qtEncoded(image, "png"), ImageFormat::gif, 85}));
        QVERIFY(!decoded.isNull());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(decoded.pixel(x, y), image.pixel(x, y));
    }

    // Lists input that must be refused, with the exact wording. PSD files get specific messages,
    // while unknown data shares one.
    void badInputGetsAClearMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString unreadable = QStringLiteral("This file couldn't be read as an image.");
        const QImage opaque = fixtures::reference(false);
        using fixtures::PsdOptions;
        QTest::newRow("empty") << QByteArray() << unreadable;
        QTest::newRow("text renamed .png") << QByteArray("just some notes\n") << unreadable;
        QTest::newRow("pdf") << QByteArray("%PDF-1.7\n1 0 obj\n<<>>\nendobj\n") << unreadable;
        QTest::newRow("svg is not offered")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>") << unreadable;
        // That is 400 megapixels declared in a file of a few dozen bytes of pixel data, so the
        // size has to be judged from the header.
        QTest::newRow("20000 x 20000 png")
            << fixtures::pngDeclaring(20000, 20000)
            << QStringLiteral(
                   "This image is too large: 20,000 × 20,000 pixels (the limit is 100 megapixels).");
        QTest::newRow("psd cmyk") << fixtures::psd(opaque, PsdOptions{4, 8, 4, 1, false})
                                  << QStringLiteral("This PSD file uses the CMYK colour mode; only RGB and "
                                                    "Grayscale PSD files can be read.");
        QTest::newRow("psd indexed") << fixtures::psd(opaque, PsdOptions{1, 8, 2, 1, false})
                                     << QStringLiteral("This PSD file uses the Indexed colour mode; only RGB "
                                                       "and Grayscale PSD files can be read.");
        // psd() writes a single byte per sample at this depth, less than the header calls for. The
        // expected message names the depth, so that check must come before one on the data length.
        QTest::newRow("psd 32-bit")
            << fixtures::psd(opaque, PsdOptions{3, 32, 3, 1, false})
            << QStringLiteral(
                   "This PSD file has 32 bits per channel; only 8- and 16-bit PSD files can be read.");
        QTest::newRow("psb") << fixtures::psd(opaque, PsdOptions{3, 8, 3, 2, false})
                             << QStringLiteral("Large Document Format (PSB) files can't be read.");
        const QString damaged = QStringLiteral("This PSD file is damaged or incomplete.");
        const QByteArray raw = fixtures::psd(opaque, PsdOptions{3, 8, 3, 1, false});
        const QByteArray rle8 = fixtures::psd(opaque, PsdOptions{3, 8, 3, 1, true});
        const QByteArray rle16 = fixtures::psd(opaque, PsdOptions{3, 16, 3, 1, true});
        // Removes 10 of the 16 bytes of the last blue row. In the two packed files a blue row
        // takes 4 bytes, so there the same cut takes two rows and half of a third.
        QTest::newRow("psd raw truncated") << raw.left(raw.size() - 10) << damaged;
        QTest::newRow("psd rle truncated") << rle8.left(rle8.size() - 10) << damaged;
        QTest::newRow("psd 16-bit rle truncated") << rle16.left(rle16.size() - 10) << damaged;
        // The fixed PSD header is 26 bytes long; 20 bytes end in the middle of the width field.
        QTest::newRow("psd header only") << raw.left(20) << damaged;
    }

    // Runs each input against two targets, because the message must depend on the input and not on
    // the format asked for.
    void badInputGetsAClearMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        for (ImageFormat target : {ImageFormat::png, ImageFormat::jpeg})
            QCOMPARE(messageOf([&] { ImageTools::convert({bytes, target, 85}); }), message);
    }

    void damagedDataFailsWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray png = fixtures::qtEncoded(fixtures::reference(true), "png");
        QByteArray corrupt = png;
        // Leaves the signature and the header chunk, 8 + 25 = 33 bytes, and the closing 12-byte
        // IEND chunk as they were. The file still passes for a PNG with a readable size, and the
        // failure comes from its image data.
        for (qsizetype i = 40; i < corrupt.size() - 12; ++i)
            corrupt[i] = char(0x5a);
        QTest::newRow("png cut short") << png.left(png.size() / 2);
        // The signature alone is enough to be recognised as PNG, so this row expects the decoding
        // message and not the one for unreadable files.
        QTest::newRow("png signature only") << png.left(8);
        QTest::newRow("png data overwritten") << corrupt;
    }

    // Fixes only the start of the message and its full stop, leaving the reason in between open. A
    // conversion that succeeds gives an empty message and fails here too.
    void damagedDataFailsWithAMessage()
    {
        QFETCH(QByteArray, bytes);
        const QString message = messageOf([&] { ImageTools::convert({bytes, ImageFormat::png, 85}); });
        QVERIFY2(message.startsWith(QStringLiteral("This image couldn't be decoded: ")), qPrintable(message));
        QVERIFY(message.endsWith(QLatin1Char('.')));
    }

    void detectsBySignature_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("mimeType");
        // The first string is a name from sources(), the pair holds the expected extension and
        // MIME type. They can differ: "jpeg" gives jpg, and cur shares the MIME type of ico.
        const QList<std::pair<const char *, std::pair<const char *, const char *>>> expected{
            {"png", {"png", "image/png"}},
            {"jpeg", {"jpg", "image/jpeg"}},
            {"gif", {"gif", "image/gif"}},
            {"webp", {"webp", "image/webp"}},
            {"bmp", {"bmp", "image/bmp"}},
            {"tiff", {"tiff", "image/tiff"}},
            {"ico", {"ico", "image/x-icon"}},
            {"cur", {"cur", "image/x-icon"}},
            {"tga-bottom-up", {"tga", "image/x-tga"}},
            {"tga-rle", {"tga", "image/x-tga"}},
            {"psd-8-raw-rgba", {"psd", "image/vnd.adobe.photoshop"}},
        };
        const QList<Source> all = sources();
        for (const auto &[name, type] : expected) {
            // The result is used without a check against end(), so each name in the table above
            // must exist in sources().
            const auto source = std::find_if(all.begin(), all.end(),
                                             [&](const Source &s) { return qstrcmp(s.name, name) == 0; });
            QTest::newRow(name) << source->bytes << QString::fromLatin1(type.first)
                                << QString::fromLatin1(type.second);
        }
        // An empty extension marks a row where nothing may be detected.
        QTest::newRow("nothing") << QByteArray() << QString() << QString();
        // Four Base64 characters decode to three bytes, here 85 E9 65 in hex: input shorter than
        // most signatures and matching none.
        QTest::newRow("three bytes") << *Base64Tools::decode(QStringLiteral("hell")) << QString()
                                     << QString();
        QTest::newRow("pdf") << QByteArray("%PDF-1.4 ...") << QString() << QString();
        QTest::newRow("svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>") << QString()
                             << QString();
    }

    void detectsBySignature()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QFETCH(QString, mimeType);
        const std::optional<DetectedImage> detected = ImageTools::detect(bytes);
        if (extension.isEmpty()) {
            QVERIFY(!detected);
            return;
        }
        QVERIFY(detected);
        QCOMPARE(detected->extension, extension);
        QCOMPARE(detected->mimeType, mimeType);
    }

    void dataUriNamesTheTypeAndDecodesBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("prefix");
        // Index 2 is the GIF entry of sources(); reordering that list breaks this row.
        QTest::newRow("gif") << sources()[2].bytes << QStringLiteral("data:image/gif;base64,");
        QTest::newRow("unknown") << QByteArray("not an image")
                                 << QStringLiteral("data:application/octet-stream;base64,");
    }

    void dataUriNamesTheTypeAndDecodesBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, prefix);
        const QString uri = ImageTools::dataUri(bytes);
        QVERIFY2(uri.startsWith(prefix), qPrintable(uri.left(60)));
        // By default Qt skips characters that aren't Base64. With this option it returns an empty
        // array instead, so a stray character in the URI fails the comparison.
        QCOMPARE(QByteArray::fromBase64(uri.mid(prefix.size()).toLatin1(),
                                        QByteArray::AbortOnBase64DecodingErrors),
                 bytes);
    }

    void samplePictureIsTheGradientWithADisc()
    {
        const QByteArray png = ImageTools::samplePng();
        QCOMPARE(ImageTools::detect(png)->extension, QStringLiteral("png"));
        const QImage image = QImage::fromData(png);
        QCOMPARE(image.size(), QSize(96, 96));
        QCOMPARE(image.pixel(0, 0), qRgb(40, 110, 255));
        QCOMPARE(image.pixel(95, 0), qRgb(70, 155, 235)); // t = 0.5
        // At alpha 235 the disc lets 20 / 255 of the gradient through: 235 + 70 × 20 / 255 is
        // about 240, and likewise 247 and 253 for green and blue.
        const QRgb centre = image.pixel(48, 48);
        // white at alpha 235 over the gradient's (70, 155, 234)
        QVERIFY2(near(centre, qRgb(240, 247, 253), 1), qPrintable(describe(centre)));
        QCOMPARE(qAlpha(centre), 255);
        // A second call must give the same bytes, so the sample can't depend on anything that
        // changes between calls.
        QCOMPARE(png, ImageTools::samplePng());
    }

    // The side limits the longer edge and the proportions stay: 16 × 8 at side 4 gives 4 × 2. The
    // size limit applies to the declared picture, even when the preview asked for is small.
    void previewFitsTheRequestedSide()
    {
        const QImage preview =
            ImageTools::previewImage(fixtures::qtEncoded(fixtures::reference(false), "png"), 4);
        QCOMPARE(preview.size(), QSize(4, 2));
        // The first 27 characters end just after the "20" of the width, enough to identify the
        // message without its number formatting.
        QCOMPARE(
            messageOf([] { ImageTools::previewImage(fixtures::pngDeclaring(20000, 20000), 512); }).left(27),
            QStringLiteral("This image is too large: 20"));
    }
};

// Starts a QCoreApplication without a window system, which is enough for QImage and for a QPainter
// drawing on one. Q_OBJECT is used in this .cpp, so the moc output is included after the class.
QTEST_GUILESS_MAIN(TestImageTools)
#include "tst_image_tools.moc"
