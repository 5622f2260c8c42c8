// Converts a 24-megapixel JPEG to PNG and to JPEG with ImageTools::convert and,
// when it is installed, with ImageMagick's `convert` on the same file.
//   bench_image [--runs N] [--width W --height H] [--source photo.jpg]
#include "core/image_tools/ImageTools.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace dexaro;

namespace {

// Smooth shapes plus sensor-like noise, so both encoders see photo-like data.
QByteArray photoLikeJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed makes the noise repeat, so two runs with the same width and height encode the
    // same pixels and their figures can be compared.
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            // bounded(17) yields 0 to 16, so the noise lies between -8 and 8. One value is added
            // to all three channels, which shifts a pixel's brightness rather than its hue.
            const int noise = int(random.bounded(17)) - 8;
            const int r = int(128 + 100 * std::sin(6.0 * u + 2.0 * v)) + noise;
            const int g = int(128 + 90 * std::cos(4.0 * v - 3.0 * u)) + noise;
            const int b = int(128 + 80 * std::sin(9.0 * u * v)) + noise;
            // qRgb keeps just the low 8 bits of a channel, so an unclamped 260 would wrap to 4.
            // With the present amplitudes red stays within 20 to 236 (128 ± 100 ± 8); the clamp
            // matters once they are raised.
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return jpeg;
}

// Takes the list by value so that sorting leaves the caller's order alone. The list must not be
// empty. An even count gives the upper of the two middle values: with four values, index 2 of the
// sorted list.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each run gets a fresh timer that covers run() alone, not the append. `runs` must be at least 1,
// because median reads an element without checking; main clamps the option for this.
template <typename Run> double timeRuns(int runs, Run run)
{
    QList<double> seconds;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        seconds.append(timer.nsecsElapsed() / 1e9);
    }
    return median(seconds);
}

// The time measured around this call includes starting the process. A program that fails to start,
// runs past 600,000 ms (ten minutes) or returns a nonzero code counts as failed.
bool runMagick(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitCode() == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per case (median)."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("Width of the generated JPEG."), QStringLiteral("W"),
                                         QStringLiteral("6000"));
    const QCommandLineOption heightOption(QStringLiteral("height"),
                                          QStringLiteral("Height of the generated JPEG."),
                                          QStringLiteral("H"), QStringLiteral("4000"));
    const QCommandLineOption sourceOption(QStringLiteral("source"), QStringLiteral("Use this JPEG instead."),
                                          QStringLiteral("FILE"));
    parser.addHelpOption();
    parser.addOptions({runsOption, widthOption, heightOption, sourceOption});
    parser.process(application);
    // toInt gives 0 for text that is not a number, so "--runs abc" means one run.
    const int runs = qMax(1, parser.value(runsOption).toInt());

    // The directory holds both the input and ImageMagick's output, and is deleted with its
    // contents when main returns.
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("photo.jpg"));
    QByteArray jpeg;
    if (parser.isSet(sourceOption)) {
        QFile file(parser.value(sourceOption));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        jpeg = file.readAll();
    } else {
        jpeg = photoLikeJpeg(parser.value(widthOption).toInt(), parser.value(heightOption).toInt());
    }
    // ImageMagick reads its input from disk, while ImageTools::convert gets the same bytes from
    // memory. Closing the file flushes it before another process opens it.
    QFile file(input);
    file.open(QIODevice::WriteOnly);
    file.write(jpeg);
    file.close();
    const QImage probe = QImage::fromData(jpeg);
    std::printf("source: %d x %d JPEG (%.1f megapixels), %.1f MB; median of %d runs\n", probe.width(),
                probe.height(), probe.width() * double(probe.height()) / 1e6, jpeg.size() / 1e6, runs);

    const QString magick = QStandardPaths::findExecutable(QStringLiteral("convert"));
    std::printf("%-14s %12s %12s %14s %14s\n", "case", "dexaro s", "magick s", "dexaro bytes",
                "magick bytes");
    for (ImageFormat format : {ImageFormat::png, ImageFormat::jpeg}) {
        const ImageFormatInfo &info = image_formats::info(format);
        QByteArray ours;
        // `ours` is overwritten by each run, so the size printed is that of the last one. The 85
        // has to match the -quality argument below for the JPEG sizes to be comparable.
        const double oursSeconds = timeRuns(runs, [&] { ours = ImageTools::convert({jpeg, format, 85}); });

        // -1 stands for "no figure" and is printed as such when `convert` is missing or fails.
        double magickSeconds = -1;
        qint64 magickBytes = -1;
        if (!magick.isEmpty()) {
            // ImageMagick picks the output format from the file extension, so no format argument
            // is needed.
            const QString output = dir.filePath(QStringLiteral("magick.") + info.extension);
            QStringList arguments{input};
            if (format == ImageFormat::jpeg)
                arguments << QStringLiteral("-quality") << QStringLiteral("85");
            arguments << output;
            // Once a run fails, `ok` stays false and the remaining runs return at once. Their
            // times mean nothing, so both figures fall back to -1.
            bool ok = true;
            magickSeconds = timeRuns(runs, [&] { ok = ok && runMagick(magick, arguments); });
            magickBytes = ok ? QFile(output).size() : -1;
            if (!ok)
                magickSeconds = -1;
        }
        const QByteArray label = QByteArray("jpeg -> ") + info.extension.toLatin1();
        std::printf("%-14s %12.3f %12.3f %14lld %14lld\n", label.constData(), oursSeconds, magickSeconds,
                    qint64(ours.size()), magickBytes);
    }
    if (magick.isEmpty())
        std::printf("ImageMagick's convert is not installed: no reference figures.\n");
    return 0;
}
