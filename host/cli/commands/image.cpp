// dexaro-cli image: converts images, tells their type and moves them to and from Base64.
#include "host/cli/CliCommand.h"
#include "host/cli/LibraryChatter.h"

#include "core/encoding/Base64Tools.h"
#include "core/errors/ToolException.h"
#include "core/image_tools/ImageTools.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Converts images, names their type and turns them into Base64 text or back. run looks up its
// first argument in a table and calls the matching handler with a new context that holds the
// remaining arguments, so each action parses its own options and shows its own help. The handlers
// check the command line first, then read the whole input, and write only once the image has been
// converted or recognised. detect and toBase64 share singleFile to insist on one positional
// argument.
QString singleFile(const QCommandLineParser &parser, int expected, const QString &usage)
{
    const QStringList files = parser.positionalArguments();
    if (files.size() != expected)
        throw UsageError(QStringLiteral("Usage: dexaro-cli image %1").arg(usage));
    return files.value(0);
}

int convert(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Target format: png, jpeg, gif, bmp or tiff."),
                                QStringLiteral("FORMAT"));
    // The default belongs to the option, so value returns "85" when --quality is absent and the
    // range check below needs no special case.
    const QCommandLineOption quality(QStringLiteral("quality"),
                                     QStringLiteral("JPEG quality from 5 to 100 (default 85)."),
                                     QStringLiteral("N"), QStringLiteral("85"));
    parser.addOptions({to, quality});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The image to convert (- for standard input)."));
    parser.addPositionalArgument(QStringLiteral("OUT"),
                                 QStringLiteral("Where to write the result (- for standard output)."));
    if (!context.parse(parser, QStringLiteral("Converts an image to PNG, JPEG, GIF, BMP or TIFF.")))
        return context.exitCode();

    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        throw UsageError(QStringLiteral("Usage: dexaro-cli image convert --to FORMAT [--quality N] IN OUT"));
    // Tested apart from the lookup below, so a missing option and an unknown format name get
    // different messages.
    if (!parser.isSet(to))
        throw UsageError(QStringLiteral("--to is required: png, jpeg, gif, bmp or tiff."));
    const std::optional<ImageFormat> format = image_formats::byName(parser.value(to));
    if (!format)
        throw UsageError(
            QStringLiteral("--to: \"%1\" is not one of png, jpeg, gif, bmp or tiff.").arg(parser.value(to)));
    bool qualityOk = false;
    const int qualityValue = parser.value(quality).toInt(&qualityOk);
    // The range applies whatever the target format is: --to png --quality 200 is refused too.
    if (!qualityOk || qualityValue < 5 || qualityValue > 100)
        throw UsageError(
            QStringLiteral("--quality: \"%1\" is not a number from 5 to 100.").arg(parser.value(quality)));

    // Input is read only after all options have passed, so a usage error never waits on standard
    // input.
    const QByteArray source = CliContext::readInput(files[0]);
    QByteArray converted;
    {
        // The block limits the guard to the conversion. It is destroyed at the closing brace,
        // before writeResult runs, and also when convert throws.
        const LibraryChatterGuard quiet;
        converted = ImageTools::convert({source, *format, qualityValue});
    }
    CliContext::writeResult(files[1], converted);
    return 0;
}

int detect(CliContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The file to look at (- for standard input)."));
    if (!context.parse(parser,
                       QStringLiteral("Prints the image type of a file: its extension and MIME type.")))
        return context.exitCode();
    const QString file = singleFile(parser, 1, QStringLiteral("detect FILE"));
    // An empty result means that the bytes were not recognised as an image; it has to be tested
    // before the fields are used.
    const std::optional<DetectedImage> detected = ImageTools::detect(CliContext::readInput(file));
    if (!detected)
        throw ToolException(QStringLiteral("This file couldn't be read as an image."));
    // A tab separates the two fields, so a script can split the line without guessing at widths.
    CliContext::writeLine(detected->extension + QLatin1Char('\t') + detected->mimeType);
    return 0;
}

int toBase64(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption dataUri(QStringLiteral("data-uri"),
                                     QStringLiteral("Prefix the text with data:<type>;base64,"));
    parser.addOption(dataUri);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The image (- for standard input)."));
    if (!context.parse(parser, QStringLiteral("Prints an image as Base64 text.")))
        return context.exitCode();
    const QString file = singleFile(parser, 1, QStringLiteral("to-base64 [--data-uri] FILE"));
    const QByteArray bytes = CliContext::readInput(file);
    // Only whether a type was found matters here. Without this test any file would be turned into
    // Base64, image or not.
    if (!ImageTools::detect(bytes))
        throw ToolException(QStringLiteral("This file couldn't be read as an image."));
    CliContext::writeLine(parser.isSet(dataUri) ? ImageTools::dataUri(bytes) : Base64Tools::encode(bytes));
    return 0;
}

int fromBase64(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Where to write the image (- for standard output)."),
                                    QStringLiteral("OUT"));
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Base64 text or a data URI (standard input when left out)."));
    if (!context.parse(parser, QStringLiteral("Decodes Base64 text or a data URI into an image file.")))
        return context.exitCode();
    // No file at all is allowed and means standard input, so singleFile, which wants an exact
    // count, does not fit here.
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Usage: dexaro-cli image from-base64 [FILE] -o OUT"));
    // Even standard output has to be asked for, with -o -, so image bytes do not land in a
    // terminal by default.
    if (!parser.isSet(output))
        throw UsageError(QStringLiteral("-o OUT is required."));

    // The text is decoded in full before OUT is touched.
    const std::optional<QByteArray> bytes =
        Base64Tools::decode(CliContext::readText(parser.positionalArguments().value(0)));
    if (!bytes)
        throw ToolException(QStringLiteral("Input is not valid Base64."));
    // Valid Base64 can hold anything, so the decoded bytes need their own check. Both tests come
    // before writeResult, so a failure leaves an existing OUT as it was.
    if (!ImageTools::detect(*bytes))
        throw ToolException(QStringLiteral("The decoded data is not a supported image."));
    CliContext::writeResult(parser.value(output), *bytes);
    return 0;
}

int run(CliContext &context)
{
    // The action is taken from the raw arguments, because a parser at this level would not know
    // the options of the single actions.
    const QString action = context.arguments().value(0);
    const QStringList rest = context.arguments().mid(1);
    // To add an action, extend this table, and also the help text and the error message below,
    // which list the names by hand.
    const QList<std::pair<QString, int (*)(CliContext &)>> actions{
        {QStringLiteral("convert"), convert},
        {QStringLiteral("detect"), detect},
        {QStringLiteral("to-base64"), toBase64},
        {QStringLiteral("from-base64"), fromBase64},
    };
    for (const auto &[name, handler] : actions) {
        if (name == action) {
            // For "image convert --to png a b" the new context is named "image convert" and holds
            // only "--to png a b", so the handler does not see the action among its positional
            // arguments.
            CliContext actionContext(QStringLiteral("image ") + name, rest);
            return handler(actionContext);
        }
    }
    // Reached only when help is the first argument; "image convert --help" has already gone to
    // convert.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        CliContext::writeOut(
            helpText(QStringLiteral("Usage: dexaro-cli image ACTION [options]"),
                     QStringLiteral("Converts images, tells their type and moves them to and from Base64. "
                                    "Reads PNG, JPEG, GIF, WebP, BMP, TIFF, ICO, TGA and PSD."),
                     {QStringLiteral("Actions:\n"
                                     "  convert --to png|jpeg|gif|bmp|tiff [--quality N] IN OUT\n"
                                     "  detect FILE\n"
                                     "  to-base64 [--data-uri] FILE\n"
                                     "  from-base64 [FILE] -o OUT"),
                      QStringLiteral("Options:\n  -h, --help  Show this help."),
                      QStringLiteral("Run dexaro-cli image ACTION --help for the options of an action.")}));
        return 0;
    }
    // An empty action also stands for no arguments at all, since value(0) then returns an empty
    // string.
    if (action.isEmpty())
        throw UsageError(QStringLiteral("Give an action. Run dexaro-cli image --help."));
    throw UsageError(
        QStringLiteral("Unknown action \"%1\": use convert, detect, to-base64 or from-base64.").arg(action));
}

const CliRegistration registration({QStringLiteral("image"),
                                    QStringLiteral("Convert images, detect their type, Base64 in and out"),
                                    run});

} // namespace
} // namespace dexaro::cli
