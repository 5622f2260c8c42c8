// dexaro-cli base64 encode|decode [--url-safe] [FILE]
#include "host/cli/CliCommand.h"

#include "core/encoding/Base64Tools.h"
#include "core/errors/ToolException.h"

#include <QCommandLineParser>
#include <QFile>

namespace dexaro::cli {
namespace {

// Encodes a file (or standard input) in chunks of whole 3-byte groups, so a
// large file is never held in memory whole.
void encodeStream(const QString &file, bool urlSafe)
{
    QFile input;
    CliContext::openInput(input, file);
    // 786432 bytes, which is 262144 groups of three and becomes 1048576 characters. A size that is
    // not a multiple of three would end a full chunk in the middle of a group and spoil the joined
    // output.
    constexpr qsizetype chunk = 3 << 18;
    QByteArray buffer(chunk, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        const qint64 read = input.read(buffer.data() + filled, chunk - filled);
        if (read < 0)
            throw ToolException(QStringLiteral("Could not read %1: %2").arg(file, input.errorString()));
        filled += read;
        // A read may return less than asked for, as pipes do, so parts are gathered until the
        // chunk is full or the input ends. Reads of 500000 and 286432 bytes are encoded together
        // as one chunk.
        if (read > 0 && filled < chunk)
            continue;
        // Full chunks pass here, and at the end of the input the remainder of 0 to 786431 bytes,
        // the only one that may hold a partial group.
        CliContext::writeBytes(Base64Tools::encodeToBytes(QByteArrayView(buffer).first(filled), urlSafe));
        if (read == 0)
            break;
        filled = 0;
    }
    // Added once after the loop, so chunk boundaries leave no trace in the output.
    CliContext::writeBytes(QByteArrayLiteral("\n"));
}

// Decodes a file (or standard input) a megabyte at a time. Nothing is
// written until the whole input has decoded: a failure leaves no half output.
void decodeStream(const QString &file)
{
    QByteArray decoded;
    QFile input;
    CliContext::openInput(input, file);
    Base64StreamDecoder decoder;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = input.read(buffer.data(), buffer.size());
        if (read < 0)
            throw ToolException(QStringLiteral("Could not read %1: %2").arg(file, input.errorString()));
        // The end of the input calls finish() instead of feed(), so that the decoder can judge
        // what it still holds. An empty optional from either one means invalid input.
        const std::optional<QByteArray> bytes =
            read == 0 ? decoder.finish() : decoder.feed(QByteArrayView(buffer).first(read));
        if (!bytes)
            throw ToolException(QStringLiteral("Input is not valid Base64."));
        // Memory grows with the decoded size here, unlike in encodeStream.
        decoded += *bytes;
        if (read == 0)
            break;
    }
    CliContext::writeBytes(decoded);
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption urlSafe(QStringList{QStringLiteral("u"), QStringLiteral("url-safe")},
                                     QStringLiteral("Encode with the URL-safe alphabet, without padding."));
    parser.addOption(urlSafe);
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("encode or decode."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Encodes bytes as Base64, or decodes Base64 to bytes.\n"
                                              "Decoding accepts white space, a data-URI prefix, either "
                                              "alphabet and missing padding.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2)
        throw UsageError(QStringLiteral("Give an action, encode or decode. Run dexaro-cli base64 --help."));
    const QString action = positional.first();
    // value(1) gives an empty string when FILE is missing, where indexing would be out of range.
    const QString file = positional.value(1);
    if (action == QLatin1String("encode")) {
        // --url-safe matters only for encoding; decodeStream is not told of it, as decoding takes
        // either alphabet.
        encodeStream(file, parser.isSet(urlSafe));
        return 0;
    }
    if (action == QLatin1String("decode")) {
        decodeStream(file);
        return 0;
    }
    // Reached before any input is opened, so an unknown action leaves standard input unread.
    throw UsageError(QStringLiteral("Unknown action \"%1\": use encode or decode.").arg(action));
}

const CliRegistration registration({QStringLiteral("base64"), QStringLiteral("Encode or decode Base64."),
                                    run});

} // namespace
} // namespace dexaro::cli
