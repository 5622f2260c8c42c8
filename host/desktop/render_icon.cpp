// Build tool: renders the app icon's SVG to square PNGs for the hicolor theme.
//   dexaro-render-icon ICON.svg OUT_DIR SIZE...  writes OUT_DIR/SIZE.png
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Renders one SVG into a series of square PNG files, one for each size on the command line. Sizes
// are handled in turn, and the first bad size or failed write stops the run, leaving the files
// already written in place. Exit code 2 means wrong arguments, 1 a read or write failure.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Four entries are the minimum: program name, SVG, folder and one size.
    if (arguments.size() < 4) {
        std::fputs("usage: dexaro-render-icon ICON.svg OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "dexaro-render-icon: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QDir out(arguments.at(2));
    if (!QDir().mkpath(out.path()))
        return 1;
    for (const QString &sizeText : arguments.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0 || size > 4096) {
            std::fprintf(stderr, "dexaro-render-icon: bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, which would show through wherever the icon paints
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // Ends painting before the image is saved.
        painter.end();
        const QString file = out.filePath(sizeText + QStringLiteral(".png"));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "dexaro-render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
