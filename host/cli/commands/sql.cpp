// dexaro-cli sql format [--indent 2|4] [--keep-case] [FILE]
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/sql/SqlFormatter.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Implements the sql tool: it reads a query from a file or standard input and writes the formatted
// text to standard output. The run function checks the options, then the action word, then the
// indent width, and reads input only after all three have passed, so a mistyped call fails without
// waiting on standard input. Misuse is thrown as UsageError, which leaves run before anything is
// written.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption indent(QStringList{QStringLiteral("i"), QStringLiteral("indent")},
                                    QStringLiteral("Spaces per indent level: 2 (default) or 4."),
                                    QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption keepCase(QStringList{QStringLiteral("k"), QStringLiteral("keep-case")},
                                      QStringLiteral("Write keywords as typed instead of in upper case."));
    parser.addOption(indent);
    parser.addOption(keepCase);
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("format"));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser, QStringLiteral("Formats SQL: upper-case keywords, one clause per line, "
                                              "indented lists and conditions.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2)
        throw UsageError(QStringLiteral("Give the action format. Run dexaro-cli sql --help."));
    if (positional.first() != QLatin1String("format"))
        throw UsageError(QStringLiteral("Unknown action \"%1\": use format.").arg(positional.first()));
    // Compared as text, so "02" or "+4" is refused although each would convert to an accepted
    // number. After this check the toInt call below cannot fail.
    const QString width = parser.value(indent);
    if (width != QLatin1String("2") && width != QLatin1String("4"))
        throw UsageError(QStringLiteral("The indent must be 2 or 4, not \"%1\".").arg(width));

    // value(1) yields a null string instead of asserting when FILE was left out. The last argument
    // asks for upper-case keywords, hence the negated --keep-case.
    const QString formatted = SqlFormatter::format(CliContext::readText(positional.value(1)), width.toInt(),
                                                   !parser.isSet(keepCase));
    CliContext::writeLine(formatted);
    return 0;
}

// The name given here is what the command line must match to reach run.
const CliRegistration registration({QStringLiteral("sql"), QStringLiteral("Format SQL queries."), run});

} // namespace
} // namespace dexaro::cli
