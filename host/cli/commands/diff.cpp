// dexaro-cli diff [-u] [--ignore-whitespace] [--ignore-case] [--ignore-line-endings] LEFT RIGHT
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/text_diff/TextDiff.h"
#include "core/text_diff/UnifiedDiff.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dexaro::cli {
namespace {

// Only a bare - counts; ./- names a file.
bool isStandardInput(const QString &file)
{
    return file == QLatin1String("-");
}

// The header name: the path as given, a tab and the time it was last
// changed (now, for standard input), as patch expects to find them.
QString headerName(const QString &file)
{
    const QDateTime time =
        isStandardInput(file) ? QDateTime::currentDateTime() : QFileInfo(file).lastModified();
    // Seconds east of UTC, negative to the west. The sign is written on its own and the digits
    // come from the absolute value, as dividing a negative offset would put a minus into both
    // parts: -12600 gives 3 hours and 30 minutes, written -0330.
    const qint64 offset = time.offsetFromUtc();
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    // Qt supplies three digits of the second and the fixed zeros extend them to nine, so .123 is
    // written as .123000000.
    return file + QLatin1Char('\t') + time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
           QStringLiteral("000000 ") + zone;
}

// Both sides are read through here, so that a file that cannot be read ends the command with 2 and
// a script does not take it for a difference.
QByteArray readSide(const QString &file)
{
    try {
        return CliContext::readInput(file);
    } catch (const ToolException &e) {
        throw CliFailure(e.message(), 2); // 1 is taken by "the texts differ"
    }
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    // Registered so that -u is accepted; its state is not looked up, as the output has the same
    // format either way.
    const QCommandLineOption unifiedOption(QStringList{QStringLiteral("u"), QStringLiteral("unified")},
                                           QStringLiteral("Unified format with 3 lines of context (the "
                                                          "default and only format)."));
    const QCommandLineOption whitespace(QStringList{QStringLiteral("w"), QStringLiteral("ignore-whitespace")},
                                        QStringLiteral("Ignore all white space when comparing lines."));
    const QCommandLineOption caseOption(QStringList{QStringLiteral("i"), QStringLiteral("ignore-case")},
                                        QStringLiteral("Ignore differences of case."));
    const QCommandLineOption endings(QStringLiteral("ignore-line-endings"),
                                     QStringLiteral("Treat LF, CRLF and a missing final line break alike."));
    parser.addOption(unifiedOption);
    parser.addOption(whitespace);
    parser.addOption(caseOption);
    parser.addOption(endings);
    parser.addPositionalArgument(QStringLiteral("LEFT"),
                                 QStringLiteral("The original text (- for standard input)."));
    parser.addPositionalArgument(QStringLiteral("RIGHT"),
                                 QStringLiteral("The modified text (- for standard input)."));
    if (!context.parse(parser,
                       QStringLiteral("Compares two texts line by line and prints the differences as a "
                                      "unified diff that patch applies. Exits 0 when the texts are the "
                                      "same, 1 when they differ and 2 on trouble.")))
        return context.exitCode();
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        throw UsageError(QStringLiteral("Give two files to compare. Run dexaro-cli diff --help."));
    // Standard input can be read to its end only once, so the second side would find nothing left.
    if (isStandardInput(files[0]) && isStandardInput(files[1]))
        throw UsageError(QStringLiteral("Only one side can be standard input."));

    const QByteArray leftBytes = readSide(files[0]);
    const QByteArray rightBytes = readSide(files[1]);
    // Text that is not UTF-8 is compared byte for byte (as Latin-1) and
    // written back unchanged, so the diff still applies to the original.
    const bool utf8 = QByteArrayView(leftBytes).isValidUtf8() && QByteArrayView(rightBytes).isValidUtf8();
    // One invalid byte in either side switches both to Latin-1. If only one side switched, the
    // bytes C3 A9 would be one character there and two here, and equal lines would look different.
    const auto decode = [utf8](const QByteArray &bytes) {
        return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
    // Filled by position, so the order has to match the fields: white space, case, line endings.
    const TextDiffOptions options{parser.isSet(whitespace), parser.isSet(caseOption), parser.isSet(endings)};
    const TextDiffResult diff = TextDiff::compare(decode(leftBytes), decode(rightBytes), options);
    // Equality follows the options, so texts that differ only in what was ignored exit with 0 and
    // print nothing.
    if (diff.isEqual())
        return 0;

    const QString out = UnifiedDiff::format(diff, headerName(files[0]), headerName(files[1]));
    try {
        // Has to mirror the choice made in decode. Latin-1 maps bytes 00 to FF one to one onto
        // U+0000 to U+00FF, so a byte FF read from a file is written as FF again.
        CliContext::writeBytes(utf8 ? out.toUtf8() : out.toLatin1());
    } catch (const ToolException &e) {
        throw CliFailure(e.message(), 2);
    }
    // Flushing here makes a late failure, such as a full disk, show up while the exit code can
    // still become 2. errno is cleared first because ferror may report an earlier failure without
    // setting it; EIO then supplies the message.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw CliFailure(
            QStringLiteral("write error: ") + QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)), 2);
    // Reached only when differences were found and their output was flushed without an error.
    return 1;
}

const CliRegistration registration({QStringLiteral("diff"),
                                    QStringLiteral("Compare two texts line by line (unified diff)."), run});

} // namespace
} // namespace dexaro::cli
