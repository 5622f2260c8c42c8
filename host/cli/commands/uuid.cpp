// dexaro-cli uuid [--v7] [--count N] [--upper] [--no-hyphens]: random version-4 or
// time-ordered version-7 UUIDs.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/generators/UuidTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Prints a batch of freshly generated UUIDs, one per line. The run function reads no input: it
// validates the options, has the whole batch generated in one call and writes it as a single
// joined string. The version is 4 unless --v7 is set, and the count is 1 unless --count says
// otherwise.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption count(QStringList{QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("Number of UUIDs (1 to 100000, default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption upper(QStringList{QStringLiteral("u"), QStringLiteral("upper")},
                                   QStringLiteral("Upper-case hex digits."));
    const QCommandLineOption noHyphens(QStringLiteral("no-hyphens"),
                                       QStringLiteral("Leave out the hyphens."));
    const QCommandLineOption v7(
        QStringLiteral("v7"), QStringLiteral("Time-ordered version-7 UUIDs (Unix milliseconds, then random); "
                                             "each sorts after the one before."));
    parser.addOptions({count, upper, noHyphens, v7});
    if (!context.parse(parser,
                       QStringLiteral("Generates random version-4 UUIDs (or version 7 with --v7), one "
                                      "per line.")))
        return context.exitCode();
    // A stray word is refused instead of ignored, so "uuid 5" fails where "uuid -n 5" was meant.
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("uuid takes no file. Run dexaro-cli uuid --help."));

    bool ok = false;
    const int howMany = parser.value(count).toInt(&ok);
    // The ok flag catches text such as "ten" and numbers too large for an int, for which toInt
    // returns 0. Both limits are themselves accepted; the upper one bounds the list that is held
    // in memory.
    if (!ok || howMany < 1 || howMany > 100000)
        throw UsageError(QStringLiteral("--count must be a whole number from 1 to 100000."));
    // The second argument asks for hyphens to be present, so the --no-hyphens flag is inverted.
    const QStringList uuids = UuidTools::generate(howMany, !parser.isSet(noHyphens), parser.isSet(upper),
                                                  parser.isSet(v7) ? UuidVersion::v7 : UuidVersion::v4);
    // The separator goes between entries only: three UUIDs are joined with two line feeds.
    CliContext::writeLine(uuids.join(QLatin1Char('\n')));
    return 0;
}

const CliRegistration registration({QStringLiteral("uuid"), QStringLiteral("Generate v4 or v7 UUIDs."), run});

} // namespace
} // namespace dexaro::cli
