// dexaro-cli password [options]: random passwords from the secure source.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/generators/PasswordGenerator.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Generates one or more passwords that share one set of options and prints them one per line. The
// run function parses the command line, fills a PasswordOptions and calls
// PasswordGenerator::generate once per password, while numberOption checks the two numeric
// options. A value that isn't a whole number within the given bounds, both ends included, ends in
// a UsageError.
int numberOption(const QCommandLineParser &parser, const QCommandLineOption &option, int lowest, int highest)
{
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < lowest || value > highest)
        throw UsageError(QStringLiteral("--%1 must be a whole number from %2 to %3.")
                             .arg(option.names().last())
                             .arg(lowest)
                             .arg(highest));
    return value;
}

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption length(QStringList{QStringLiteral("l"), QStringLiteral("length")},
                                    QStringLiteral("Number of characters (4 to 1024, default 20)."),
                                    QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption count(QStringList{QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("Number of passwords (1 to 1000, default 1)."),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption noLower(QStringLiteral("no-lowercase"), QStringLiteral("Leave out a-z."));
    const QCommandLineOption noUpper(QStringLiteral("no-uppercase"), QStringLiteral("Leave out A-Z."));
    const QCommandLineOption noDigits(QStringLiteral("no-digits"), QStringLiteral("Leave out 0-9."));
    const QCommandLineOption noSymbols(QStringLiteral("no-symbols"),
                                       QStringLiteral("Leave out the symbols."));
    const QCommandLineOption excludeSimilar(QStringLiteral("exclude-similar"),
                                            QStringLiteral("Leave out i, l, 1, L, o, 0, O and |."));
    const QCommandLineOption strength(QStringLiteral("strength"),
                                      QStringLiteral("Also print the strength on standard error."));
    parser.addOptions({length, count, noLower, noUpper, noDigits, noSymbols, excludeSimilar, strength});
    if (!context.parse(parser,
                       QStringLiteral("Generates random passwords with at least one character of every "
                                      "selected type.")))
        return context.exitCode();
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("password takes no file. Run dexaro-cli password --help."));

    PasswordOptions options;
    // The lower limit of 4 leaves room for one character of each of the four types.
    options.length = numberOption(parser, length, 4, 1024);
    // The switches take types away while the fields say what is included, hence the negation.
    // Without any switch all four types are on.
    options.lowercase = !parser.isSet(noLower);
    options.uppercase = !parser.isSet(noUpper);
    options.digits = !parser.isSet(noDigits);
    options.symbols = !parser.isSet(noSymbols);
    options.excludeSimilar = parser.isSet(excludeSimilar);
    // Read before the loop so that a bad count is reported before any password has been printed.
    const int howMany = numberOption(parser, count, 1, 1000);
    for (int i = 0; i < howMany; ++i)
        CliContext::writeLine(PasswordGenerator::generate(options));
    // The strength follows from the options and not from a particular password, so it is printed
    // once however many were generated. It goes to standard error so that piped output holds
    // nothing but passwords.
    if (parser.isSet(strength)) {
        const double bits = options.entropyBits();
        CliContext::writeError(
            QStringLiteral("%1 · about %2 bits").arg(PasswordGenerator::strength(bits)).arg(qRound(bits)));
    }
    return 0;
}

const CliRegistration registration({QStringLiteral("password"), QStringLiteral("Generate random passwords."),
                                    run});

} // namespace
} // namespace dexaro::cli
