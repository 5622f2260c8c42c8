// dexaro-cli lorem [--unit paragraphs|sentences|words] [--count N] [--no-lorem]
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/text_tools/LoremIpsum.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Prints a requested number of paragraphs, sentences or words of placeholder text. The options are
// turned into a LoremUnit, a checked count and a flag, and LoremIpsum::generate builds the text
// from those three. Bad input ends in a UsageError before anything is generated. This limit feeds
// both the range check and its message, so changing it here keeps them in step.
constexpr int maxCount = 100000;

int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption unit(QStringList{QStringLiteral("u"), QStringLiteral("unit")},
                                  QStringLiteral("paragraphs (default), sentences or words."),
                                  QStringLiteral("UNIT"), QStringLiteral("paragraphs"));
    const QCommandLineOption count(QStringList{QStringLiteral("n"), QStringLiteral("count")},
                                   QStringLiteral("How many units (default 3)."), QStringLiteral("N"),
                                   QStringLiteral("3"));
    const QCommandLineOption noLorem(QStringLiteral("no-lorem"),
                                     QStringLiteral("Do not start with \"Lorem ipsum dolor sit amet\"."));
    parser.addOption(unit);
    parser.addOption(count);
    parser.addOption(noLorem);
    if (!context.parse(parser, QStringLiteral("Generates placeholder text.")))
        return context.exitCode();
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("lorem takes no input. Run dexaro-cli lorem --help."));

    // Lower case is used for matching only, so "Words" is accepted, while the error below quotes
    // the unit as it was typed.
    const QString unitName = parser.value(unit).toLower();
    // Left without a value because each branch below either sets it or throws.
    LoremUnit chosen;
    if (unitName == QLatin1String("paragraphs"))
        chosen = LoremUnit::paragraphs;
    else if (unitName == QLatin1String("sentences"))
        chosen = LoremUnit::sentences;
    else if (unitName == QLatin1String("words"))
        chosen = LoremUnit::words;
    else
        throw UsageError(QStringLiteral("Unknown unit \"%1\": use paragraphs, sentences or words.")
                             .arg(parser.value(unit)));
    bool ok = false;
    const int n = parser.value(count).toInt(&ok);
    // The ok flag is needed because toInt returns 0 on failure and 0 is a valid count: "abc" is
    // rejected, "0" is not.
    if (!ok || n < 0 || n > maxCount)
        throw UsageError(QStringLiteral("The count must be a whole number from 0 to %1.").arg(maxCount));

    CliContext::writeLine(LoremIpsum::generate(chosen, n, !parser.isSet(noLorem)));
    return 0;
}

const CliRegistration registration({QStringLiteral("lorem"), QStringLiteral("Generate placeholder text."),
                                    run});

} // namespace
} // namespace dexaro::cli
