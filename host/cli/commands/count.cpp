// dexaro-cli count [FILE]
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/io/Utf8Reader.h"
#include "core/text_stats/TextStats.h"

#include <QBuffer>
#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

int run(CliContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Counts words, characters (user-perceived), characters without "
                                              "spaces, sentences, paragraphs, lines and UTF-8 bytes, and "
                                              "estimates the reading time at 200 words per minute.")))
        return context.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw ToolException(QStringLiteral("Give at most one input file."));

    // Bytes count the input as it is, a byte-order mark or undecodable bytes
    // included; the other figures count the decoded text.
    QByteArray bytes = CliContext::readInput(parser.positionalArguments().value(0));
    // Taken before decoding: a byte-order mark followed by "hi" counts as 5 bytes.
    const qint64 inputBytes = bytes.size();
    // The buffer works on bytes itself and not on a copy, so bytes has to outlive it and stay
    // unchanged while it is read; declared first, it is destroyed last.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const text_stats::TextStats stats = text_stats::TextStats::of(readUtf8(buffer, inputBytes));
    // The pairs keep bare pointers to their labels, so a label has to be a string literal or
    // something that lives as long. Their order here is the order of the output.
    const QList<std::pair<const char *, QString>> rows{
        {"Words", QString::number(stats.words)},
        {"Characters", QString::number(stats.characters)},
        {"No spaces", QString::number(stats.charactersNoSpaces)},
        {"Sentences", QString::number(stats.sentences)},
        {"Paragraphs", QString::number(stats.paragraphs)},
        {"Lines", QString::number(stats.lines)},
        {"Bytes", QString::number(inputBytes)},
        {"Reading time", text_stats::readingTime(stats.words)},
    };
    // The colon is joined on before padding, and -14 pads on the right, so the values line up:
    // "Words:" gets 8 spaces and then the one in the format. "Reading time:" is the longest with
    // 13 characters; a label of more than 14 with its colon would push its value out of line.
    for (const auto &[label, value] : rows)
        CliContext::writeLine(
            QStringLiteral("%1 %2").arg(QLatin1String(label) + QLatin1Char(':'), -14).arg(value));
    return 0;
}

const CliRegistration registration({QStringLiteral("count"),
                                    QStringLiteral("Count words, characters, sentences, lines and bytes."),
                                    run});

} // namespace
} // namespace dexaro::cli
