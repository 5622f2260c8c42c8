// dexaro-cli yaml ACTION: to-json, from-json.
#include "host/cli/CliCommand.h"
#include "host/cli/LoneSurrogates.h"

#include "core/yaml/YamlTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Converts YAML to JSON or JSON to YAML, depending on the first argument. As the two directions
// accept different indents and options, the run function settles the direction first and then
// parses the remaining arguments in a context of their own. Each direction has its own function to
// check --indent, called before input is read. Conversion warnings go to standard error, apart
// from the converted text.
QString usage()
{
    return helpText(
        QStringLiteral("Usage: dexaro-cli yaml ACTION [options] [FILE]"),
        QStringLiteral("Converts YAML 1.2 to JSON and back. Input is read from FILE or standard input. "
                       "Several YAML documents become one JSON array. What JSON cannot hold exactly "
                       "(tags, .inf, .nan, keys that are not strings) is reported on standard error as "
                       "a warning; the conversion still succeeds."),
        {QStringLiteral("Actions:\n"
                        "  to-json [--indent 2|4|tab|0] [FILE]\n"
                        "      YAML to JSON; 0 writes it on one line.\n"
                        "  from-json [--indent N] [--documents] [FILE]\n"
                        "      JSON to YAML with N spaces (2 to 8) a level; --documents writes each\n"
                        "      item of a top-level array as a document of its own."),
         QStringLiteral("Options:\n  -h, --help  Show this help.")});
}

// Translates --indent for JSON output. "No indentation" is expressed as an empty optional rather
// than an empty string, so callers must keep the two apart: "0" gives nullopt for one-line output,
// "2" gives two spaces.
std::optional<QString> jsonIndent(const QString &choice)
{
    if (choice == QLatin1String("2"))
        return QStringLiteral("  ");
    if (choice == QLatin1String("4"))
        return QStringLiteral("    ");
    if (choice == QLatin1String("tab"))
        return QStringLiteral("\t");
    if (choice == QLatin1String("0"))
        return std::nullopt;
    throw UsageError(QStringLiteral("The indent must be 2, 4, tab or 0."));
}

// Checks --indent for YAML output, where a level is a count of spaces. Text such as "tab" makes
// toInt return 0 with ok false; 2 and 8 are accepted, 1 and 9 are not.
int yamlIndent(const QString &choice)
{
    bool ok = false;
    const int spaces = choice.toInt(&ok);
    if (!ok || spaces < 2 || spaces > 8)
        throw UsageError(QStringLiteral("The indent must be a number of spaces from 2 to 8."));
    return spaces;
}

// The action must be the first argument, ahead of its options, since it decides which options
// exist and what they mean.
int run(CliContext &context)
{
    const QString action = context.arguments().value(0);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        CliContext::writeOut(usage());
        return 0;
    }
    if (action.isEmpty())
        throw UsageError(QStringLiteral("Give an action. Run dexaro-cli yaml --help."));
    if (action != QLatin1String("to-json") && action != QLatin1String("from-json"))
        throw UsageError(QStringLiteral("Unknown action \"%1\". Run dexaro-cli yaml --help.").arg(action));

    // Only two actions are left at this point, so false means from-json. The flag is needed before
    // the options are built, because the help text of --indent differs by direction.
    const bool toJson = action == QLatin1String("to-json");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file; standard input when absent."),
                                 QStringLiteral("[FILE]"));
    // The default "2" is valid in both directions, but other values are not: "tab" and "0" work
    // only for to-json, "3" only for from-json.
    const QCommandLineOption indent(QStringLiteral("indent"),
                                    toJson ? QStringLiteral("2, 4, tab or 0 (one line).")
                                           : QStringLiteral("Spaces per level, 2 to 8."),
                                    QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption documents(QStringLiteral("documents"),
                                       QStringLiteral("Write each item of a top-level array as a document."));
    parser.addOption(indent);
    // Left unregistered for to-json, so the parser rejects --documents there as an unknown option.
    if (!toJson)
        parser.addOption(documents);
    // The action word is removed so that it is not taken for FILE. Help and exit code then belong
    // to, for example, "yaml to-json".
    CliContext actionContext(context.command() + QLatin1Char(' ') + action, context.arguments().mid(1));
    if (!actionContext.parse(parser, toJson ? QStringLiteral("Convert YAML to JSON.")
                                            : QStringLiteral("Convert JSON to YAML.")))
        return actionContext.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one FILE. Run dexaro-cli yaml %1 --help.").arg(action));
    const QString file = parser.positionalArguments().value(0);

    if (toJson) {
        const std::optional<QString> indentText = jsonIndent(parser.value(indent));
        const YamlConversion result = YamlTools::toJson(CliContext::readText(file), indentText);
        // Warnings do not change the exit code. They use standard error so that JSON piped from
        // standard output stays parseable.
        for (const QString &warning : result.warnings)
            CliContext::writeError(QStringLiteral("warning: ") + warning);
        // An unpaired UTF-16 surrogate can sit in a QString but has no UTF-8 form, so the text
        // passes through the escaping step before it is written.
        CliContext::writeLine(escapeLoneSurrogates(result.text));
        return 0;
    }
    const int spaces = yamlIndent(parser.value(indent));
    // The indent was checked just above, so the converter receives a value from 2 to 8. Without
    // --documents a top-level array stays one document.
    CliContext::writeOut(YamlTools::fromJson(
        CliContext::readText(file), {.indent = spaces, .arrayAsDocuments = parser.isSet(documents)}));
    return 0;
}

const CliRegistration registration({QStringLiteral("yaml"), QStringLiteral("Convert between YAML and JSON."),
                                    run});

} // namespace
} // namespace dexaro::cli
