// dexaro-cli chars [--filter all|non-ascii|unusual] [--summary] [FILE]
#include "host/cli/CliCommand.h"

#include "core/charset_tools/CharsetTools.h"
#include "core/errors/ToolException.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Turns the option's name into the test that run() applies to each character. Names must match
// exactly, in lower case, and an unknown one throws instead of falling back to all.
std::function<bool(const CharInfo &)> filterFor(const QString &name)
{
    if (name == QLatin1String("all"))
        return [](const CharInfo &) { return true; };
    // 0x80 is the first code point beyond ASCII, so U+007F is not listed.
    if (name == QLatin1String("non-ascii"))
        return [](const CharInfo &info) { return info.codePoint >= 0x80; };
    if (name == QLatin1String("unusual"))
        return [](const CharInfo &info) { return charKinds::isUnusual(info.kind); };
    throw UsageError(QStringLiteral("The filter must be all, non-ascii or unusual."));
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    // The last argument is what value() returns when the option is absent, so filterFor needs no
    // case for a missing name.
    const QCommandLineOption filter(
        QStringList{QStringLiteral("f"), QStringLiteral("filter")},
        QStringLiteral("Which characters to list: all (default), non-ascii or unusual."),
        QStringLiteral("NAME"), QStringLiteral("all"));
    const QCommandLineOption summary(QStringList{QStringLiteral("s"), QStringLiteral("summary")},
                                     QStringLiteral("Print only the counts."));
    parser.addOption(filter);
    parser.addOption(summary);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("UTF-8 input (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser,
                       QStringLiteral("Lists every character of a text, one per line: code point, UTF-8 "
                                      "bytes, kind and name.")))
        return context.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one file. Run dexaro-cli chars --help."));
    // Resolved before the input is read and also with --summary, so a bad name is refused in both
    // modes.
    const auto accepts = filterFor(parser.value(filter));

    const QList<CharInfo> chars =
        CharsetTools::inspect(CliContext::readText(parser.positionalArguments().value(0)));
    // Returns before the filter is applied, so the counts cover the whole text whatever --filter
    // says.
    if (parser.isSet(summary)) {
        const CharSummary counts = CharsetTools::summarize(chars);
        CliContext::writeLine(
            QStringLiteral("%1 characters, %2 UTF-8 bytes, %3 non-ASCII, %4 hidden or unusual")
                .arg(counts.count)
                .arg(counts.utf8Bytes)
                .arg(counts.nonAscii)
                .arg(counts.unusual()));
        return 0;
    }
    QString out;
    for (const CharInfo &info : chars) {
        if (!accepts(info))
            continue;
        // The four texts go into one arg() call, so a % in any of them is not taken for a place
        // marker.
        out += QStringLiteral("%1\t%2\t%3\t%4\n")
                   .arg(info.notation(), info.utf8Hex(), charKinds::label(info.kind), info.name());
        // The shift binds tighter than the comparison, so the limit is 65536 UTF-16 units. It is
        // tested after a whole line is added: a batch may exceed it by part of a line, but no line
        // is split between two writes.
        if (out.size() > 1 << 16) {
            CliContext::writeOut(out);
            out.clear();
        }
    }
    // Writes what the last full batch left over, which is nothing when no character passed the
    // filter.
    CliContext::writeOut(out);
    return 0;
}

const CliRegistration registration({QStringLiteral("chars"),
                                    QStringLiteral("List the characters of a text with kinds and names."),
                                    run});

} // namespace
} // namespace dexaro::cli
