// dexaro-cli html encode|decode [--all] [FILE]
#include "host/cli/CliCommand.h"

#include "core/html/HtmlEntities.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Encodes text for HTML or decodes its character references, reading a file or standard input
// whole and writing the result to standard output. The action is the first positional argument and
// the file the optional second; HtmlEntities does the conversion in one call.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("When encoding, also encode every non-ASCII character."));
    // The option is registered for both actions, but only encode looks at it.
    parser.addOption(all);
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("encode or decode."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser,
                       QStringLiteral("Encodes text for HTML (& < > \" ' and, with --all, every non-ASCII "
                                      "character), or decodes HTML character references: every named "
                                      "reference of HTML and numeric references, as in HTML text.")))
        return context.exitCode();

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2)
        throw UsageError(QStringLiteral("Give an action, encode or decode. Run dexaro-cli html --help."));
    const QString action = positional.first();
    // The comparison is case-sensitive, so "Encode" is refused. Checking before the read means
    // that a mistyped action does not wait on standard input first.
    if (action != QLatin1String("encode") && action != QLatin1String("decode"))
        throw UsageError(QStringLiteral("Unknown action \"%1\": use encode or decode.").arg(action));
    // value(1) yields an empty string when no file was named, where indexing would go out of
    // range. readText gets that empty name for standard input.
    const QString text = CliContext::readText(positional.value(1));
    if (action == QLatin1String("encode"))
        CliContext::writeOut(HtmlEntities::encode(text, parser.isSet(all)
                                                            ? HtmlEntities::EncodeScope::nonAscii
                                                            : HtmlEntities::EncodeScope::special));
    else
        CliContext::writeOut(HtmlEntities::decode(text));
    return 0;
}

const CliRegistration registration({QStringLiteral("html"),
                                    QStringLiteral("Encode text for HTML or decode character references."),
                                    run});

} // namespace
} // namespace dexaro::cli
