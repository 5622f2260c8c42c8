// dexaro-cli qr: renders a text as a QR code PNG.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/image_tools/ImageTools.h"
#include "core/qr/QrRenderer.h"
#include "core/qr/QrSymbol.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Turns a text into a QR code PNG and writes it to a file or standard output. The run function
// gathers the text, checks the options through colourOption and positiveOption, and builds a
// QrRequest that ImageTools::qrCode renders. Encoding a symbol here serves only to count its
// modules when --scale is used. The PNG is complete before any output is written, so an exception
// on the way leaves an existing file untouched.
quint32 colourOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    QString value = parser.value(option).trimmed();
    if (value.startsWith(QLatin1Char('#')))
        value.remove(0, 1);
    bool ok = false;
    const uint rgb = value.toUInt(&ok, 16);
    // The length check is needed because shorter hex parses too: "FFF" would pass as 000FFF.
    // "#1E3A8A" loses its # first and gives 0x1E3A8A.
    if (!ok || value.size() != 6)
        throw UsageError(QStringLiteral("--%1: \"%2\" is not a colour like 1E3A8A.")
                             .arg(option.names().constFirst(), parser.value(option)));
    return rgb;
}

// Reads a whole number from 1 to max or throws a UsageError. An option without a default has an
// empty value when it is absent, which fails the conversion, so check isSet before calling this
// for such an option.
int positiveOption(const QCommandLineParser &parser, const QCommandLineOption &option, int max)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1 || value > max)
        throw UsageError(QStringLiteral("--%1: \"%2\" is not a number from 1 to %3.")
                             .arg(option.names().constFirst(), parser.value(option))
                             .arg(max));
    return value;
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption level(QStringLiteral("level"),
                                   QStringLiteral("Error correction: L, M (default), Q or H."),
                                   QStringLiteral("L|M|Q|H"), QStringLiteral("M"));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("Largest side in pixels (default 512); the code uses whole pixels "
                       "per module, so the image may be a little smaller."),
        QStringLiteral("N"), QStringLiteral("512"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Pixels per module instead of --size (1 to 100)."),
                                   QStringLiteral("N"));
    const QCommandLineOption foreground(QStringLiteral("foreground"),
                                        QStringLiteral("Colour of dark modules, RRGGBB (default 000000)."),
                                        QStringLiteral("RRGGBB"), QStringLiteral("000000"));
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("Colour of light modules and margin, RRGGBB (default FFFFFF)."),
        QStringLiteral("RRGGBB"), QStringLiteral("FFFFFF"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The PNG file to write (- for standard output)."),
                                    QStringLiteral("OUT.png"));
    parser.addOptions({level, size, scale, foreground, background, output});
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The text or URL to encode (standard input when left out)."));
    if (!context.parse(parser, QStringLiteral("Renders a text or URL as a QR code PNG.")))
        return context.exitCode();
    // Checked before the text is gathered, so that a forgotten -o is reported without waiting for
    // standard input.
    if (!parser.isSet(output))
        throw UsageError(QStringLiteral("-o OUT.png is required."));

    // Several arguments become one text with single spaces between them, so hello world needs no
    // quotes.
    QString text = parser.positionalArguments().join(QLatin1Char(' '));
    // The test is on the argument list and not on the text: an explicit empty argument counts as
    // given and doesn't start a read from standard input.
    if (parser.positionalArguments().isEmpty()) {
        text = CliContext::readText(QString());
        // Tools such as echo end their output with a newline that would otherwise be encoded. One
        // is removed at most, so "a" followed by two newlines keeps the first.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
    }
    const std::optional<QrCorrection> correction = qr_corrections::byLabel(parser.value(level));
    if (!correction)
        throw UsageError(
            QStringLiteral("--level: \"%1\" is not one of L, M, Q or H.").arg(parser.value(level)));

    // The braces evaluate left to right, so with several bad values the size is reported first,
    // then foreground, then background. The size is checked even when --scale replaces it below.
    QrRequest request{text, *correction, positiveOption(parser, size, qr_renderer::maxSize),
                      colourOption(parser, foreground), colourOption(parser, background)};
    // --scale has no default, so its value may be read only when it is set. Empty text skips the
    // encoding and goes to ImageTools::qrCode with the --size value.
    if (parser.isSet(scale) && !text.isEmpty()) {
        // The quiet zone lies on both sides, hence twice. With a zone of 4, a symbol of 21 modules
        // would span 29, and a scale of 10 would ask for 290 pixels.
        const int modules = QrSymbol::encode(text, *correction).size() + 2 * qr_renderer::quietZone;
        request.size = modules * positiveOption(parser, scale, 100);
    }
    const QByteArray png = ImageTools::qrCode(request);

    const QString path = parser.value(output);
    if (path == QLatin1String("-")) {
        CliContext::writeBytes(png);
        return 0;
    }
    CliContext::writeFile(path, png);
    return 0;
}

const CliRegistration registration({QStringLiteral("qr"),
                                    QStringLiteral("Render a text or URL as a QR code PNG"), run});

} // namespace
} // namespace dexaro::cli
