// dexaro-cli json ACTION: format, minify, validate, escape, unescape, diff, search, query.
#include "host/cli/CliCommand.h"
#include "host/cli/LoneSurrogates.h"

#include "core/errors/ToolException.h"
#include "core/json/JsonPatch.h"
#include "core/json/JsonSearch.h"
#include "core/json/JsonTools.h"
#include "core/json/JsonVerdict.h"
#include "core/json/path/JsonPath.h"

#include <QCommandLineParser>
#include <QLocale>

namespace dexaro::cli {
namespace {

// Runs the JSON actions of the command line. run takes the first argument as the action, fills a
// parser with the options that action knows and passes it to parseAction, which removes the action
// name and checks the number of positional arguments. Documents are then read as text, parsed or
// converted by the JSON helpers and written out; format, minify, unescape, diff, search and query
// also escape lone surrogates on the way. diff alone uses its exit code to tell the result. The
// help text here is kept by hand and has to follow the options registered below.
QString usage()
{
    return helpText(
        QStringLiteral("Usage: dexaro-cli json ACTION [options] [FILE]"),
        QStringLiteral(
            "Formats, minifies, validates, escapes, compares and searches JSON. Input is read from "
            "FILE or standard input; escape and unescape drop one final line break of their input. "
            "diff exits 0 when the documents are equivalent, 1 when they differ and 2 on trouble."),
        {QStringLiteral("Actions:\n"
                        "  format [--indent 2|4|tab] [--sort-keys] [--ascii] [FILE]\n"
                        "                                     Pretty-print JSON (two spaces by default).\n"
                        "  minify [--sort-keys] [--ascii] [FILE]\n"
                        "                                     Write JSON without whitespace.\n"
                        "  validate [FILE]                    Print the verdict, or the parse error.\n"
                        "  escape [FILE]                      Escape text for use inside a JSON string.\n"
                        "  unescape [FILE]                    Read a JSON string literal, quoted or not.\n"
                        "  diff [--arrays index|unordered|key] [--key NAME] [--ignore-keys LIST]\n"
                        "       [--patch] LEFT RIGHT          List the differences, one per line, or\n"
                        "                                     write them as a JSON Patch.\n"
                        "  search QUERY [FILE]                Print the path of every key or value that\n"
                        "                                     contains QUERY (case-insensitive).\n"
                        "  query [--paths] EXPR [FILE]        Print the values a JSONPath query\n"
                        "                                     selects as one JSON array; --paths\n"
                        "                                     prints their normalized paths."),
         QStringLiteral("Options:\n"
                        "  --jsonc     Accept // and /* */ comments and trailing commas (format,\n"
                        "              minify, validate, diff, search, query); format keeps them.\n"
                        "  -h, --help  Show this help."),
         QStringLiteral("Run dexaro-cli json ACTION --help for the options of an action.")});
}

// Parses the options of one action; returns the positional arguments, or
// nothing when the action should stop (help shown or a bad option).
std::optional<QStringList> parseAction(CliContext &context, QCommandLineParser &parser, const QString &action,
                                       const QString &description, qsizetype minimum, qsizetype maximum)
{
    // The action is cut off before parsing, so it does not count as a positional argument: "json
    // diff a b" leaves two.
    CliContext actionContext(context.command() + QLatin1Char(' ') + action, context.arguments().mid(1));
    if (!actionContext.parse(parser, description))
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    // QCommandLineParser describes positional arguments but does not enforce their number, so each
    // action passes its own bounds, such as 0 and 1 for format or 2 and 2 for diff.
    if (positional.size() < minimum || positional.size() > maximum)
        throw UsageError(
            QStringLiteral("Wrong number of arguments. Run dexaro-cli json %1 --help.").arg(action));
    return positional;
}

// Removes one line break at most: "a\r\n" becomes "a", and "a\n\n" becomes "a\n". Without this,
// text piped from echo would be escaped with a trailing \n that the user did not mean.
QString dropFinalLineBreak(QString text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    return text;
}

// Maps the option to the text of one indent step. Only the three listed spellings pass, so "3" or
// "TAB" ends in a usage error.
QString indentFor(const QString &choice)
{
    if (choice == QLatin1String("2"))
        return QStringLiteral("  ");
    if (choice == QLatin1String("4"))
        return QStringLiteral("    ");
    if (choice == QLatin1String("tab"))
        return QStringLiteral("\t");
    throw UsageError(QStringLiteral("The indent must be 2, 4 or tab."));
}

// Translates the --arrays word into the mode for JsonTools::diff. It throws on other words, so a
// typing error cannot fall back to a default comparison without notice.
ArrayMatch arrayMatchFor(const QString &choice)
{
    if (choice == QLatin1String("index"))
        return ArrayMatch::byIndex;
    if (choice == QLatin1String("unordered"))
        return ArrayMatch::ignoreOrder;
    if (choice == QLatin1String("key"))
        return ArrayMatch::byKey;
    throw UsageError(QStringLiteral("The array mode must be index, unordered or key."));
}

// Reads and parses one document of a diff. A ToolException is thrown again with the side in front,
// as in "Modified: ...", because the message alone would not tell which of the two files is at
// fault.
JsonValuePtr parseSide(const QString &side, const QString &file, JsonDialect dialect)
{
    try {
        return JsonTools::parse(CliContext::readText(file), dialect);
    } catch (const ToolException &e) {
        throw ToolException(side + QLatin1String(": ") + e.message());
    }
}

// Several parsers share this one option, so its name and help text stay the same across actions.
// The static is built on the first call and lives until the program ends, which makes the returned
// reference valid for every caller.
const QCommandLineOption &jsoncOption()
{
    static const QCommandLineOption option(
        QStringLiteral("jsonc"), QStringLiteral("Accept // and /* */ comments and trailing commas."));
    return option;
}

// The parser must have jsoncOption registered and must have parsed already. The escape and
// unescape actions do not register it, and they do not ask for a dialect.
JsonDialect dialectOf(const QCommandLineParser &parser)
{
    return parser.isSet(jsoncOption()) ? JsonDialect::comments : JsonDialect::strict;
}

// One line: a JSON array of the selected values, or of their normalized
// paths. The query is checked before the document is read.
int runQuery(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption paths(QStringLiteral("paths"),
                                   QStringLiteral("Print normalized paths instead of values."));
    parser.addOption(paths);
    parser.addOption(jsoncOption());
    parser.addPositionalArgument(QStringLiteral("EXPR"),
                                 QStringLiteral("The JSONPath query, such as $..id."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file; standard input when absent."),
                                 QStringLiteral("[FILE]"));
    const auto arguments =
        parseAction(context, parser, QStringLiteral("query"),
                    QStringLiteral("Select parts of a JSON document with a JSONPath query."), 1, 2);
    if (!arguments)
        return context.exitCode();
    const JsonPath query = JsonPath::compile(arguments->at(0));
    const JsonValuePtr document =
        JsonTools::parse(CliContext::readText(arguments->value(1)), dialectOf(parser));
    const JsonPathResult result = query.select(*document);
    // Written in pieces, so a large selection is never held twice as text.
    LoneSurrogateEscaper escaper;
    // All pieces go through the same escaper in order, so what it keeps between two calls is not
    // lost. A separate escaper per piece would treat each piece as a text of its own.
    const auto write = [&escaper](QStringView piece) { CliContext::writeOut(escaper.feed(piece)); };
    write(u"[");
    for (qsizetype i = 0; i < result.size(); ++i) {
        // The comma goes before each item except the first, so an empty selection gives "[]" and
        // no comma trails.
        if (i > 0)
            write(u",");
        if (parser.isSet(paths)) {
            // A path can contain quotes or backslashes from member names, so it is escaped before
            // being put between double quotes as a JSON string.
            const QString path = JsonPath::normalizedPath(*document, result.position(i));
            write(QString(QLatin1Char('"') + JsonTools::escape(path) + QLatin1Char('"')));
        } else {
            // nullopt for the indent gives the compact form, which keeps the whole array on one
            // line.
            JsonTools::serialize(result.value(i), std::nullopt, write);
        }
    }
    write(u"]");
    // finish must come after the last piece, and its remainder is written together with the final
    // line break.
    CliContext::writeLine(escaper.finish());
    return 0;
}

int run(CliContext &context)
{
    const QString action = context.arguments().value(0);
    // Serves format, minify, validate, escape and unescape, which all take one optional FILE. The
    // other actions have different positional arguments and build their own parsers.
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file; standard input when absent."),
                                 QStringLiteral("[FILE]"));
    // Declared out here because format and minify both register them; for the other actions they
    // stay unknown options.
    const QCommandLineOption sortKeys(QStringLiteral("sort-keys"),
                                      QStringLiteral("Order members by key (code point order)."));
    const QCommandLineOption ascii(QStringLiteral("ascii"),
                                   QStringLiteral("Write every non-ASCII character as \\uXXXX."));

    if (action == QLatin1String("format")) {
        const QCommandLineOption indent(QStringLiteral("indent"), QStringLiteral("2, 4 or tab."),
                                        QStringLiteral("INDENT"), QStringLiteral("2"));
        parser.addOption(indent);
        parser.addOptions({sortKeys, ascii, jsoncOption()});
        const auto files = parseAction(context, parser, action, QStringLiteral("Pretty-print JSON."), 0, 1);
        if (!files)
            return context.exitCode();
        // Checked before the document is read, so a wrong indent is reported at once.
        const QString indentText = indentFor(parser.value(indent));
        const QString text = CliContext::readText(files->value(0));
        JsonCommentedDocument document;
        // Only the --jsonc branch fills in comments. On the strict branch the comments member
        // keeps its initial state and just the root is set.
        if (dialectOf(parser) == JsonDialect::comments)
            document = JsonTools::parseCommented(text);
        else
            document.root = JsonTools::parse(text);
        // The options hold a plain pointer to the comments, which document still owns, so document
        // has to outlive the serialize call.
        const JsonWriteOptions options{indentText, parser.isSet(sortKeys), parser.isSet(ascii),
                                       document.comments.get()};
        // Written in pieces, so a large document is never held twice as text.
        LoneSurrogateEscaper escaper;
        // The lambda passes each piece on as it is produced; finish below must run after serialize
        // has returned.
        JsonTools::serialize(*document.root, options,
                             [&escaper](QStringView piece) { CliContext::writeOut(escaper.feed(piece)); });
        CliContext::writeLine(escaper.finish());
        return 0;
    }
    if (action == QLatin1String("minify") || action == QLatin1String("validate") ||
        action == QLatin1String("escape") || action == QLatin1String("unescape")) {
        // Options are added per action, so the parser itself turns down a combination that makes
        // no sense, such as validate with --ascii.
        if (action == QLatin1String("minify"))
            parser.addOptions({sortKeys, ascii});
        if (action == QLatin1String("minify") || action == QLatin1String("validate"))
            parser.addOption(jsoncOption());
        const auto files =
            parseAction(context, parser, action, QStringLiteral("See dexaro-cli json --help."), 0, 1);
        if (!files)
            return context.exitCode();
        const QString text = CliContext::readText(files->value(0));
        // minify uses the same formatter as a pretty print, with nullopt in place of the indent.
        // escape and unescape drop the final line break first, because it usually comes from the
        // editor or the shell and not from the text.
        if (action == QLatin1String("minify"))
            CliContext::writeLine(escapeLoneSurrogates(JsonTools::format(
                text, {std::nullopt, dialectOf(parser), parser.isSet(sortKeys), parser.isSet(ascii)})));
        else if (action == QLatin1String("validate"))
            CliContext::writeLine(jsonVerdict(text, dialectOf(parser)));
        else if (action == QLatin1String("escape"))
            CliContext::writeLine(JsonTools::escape(dropFinalLineBreak(text)));
        else
            CliContext::writeLine(escapeLoneSurrogates(JsonTools::unescape(dropFinalLineBreak(text))));
        return 0;
    }
    if (action == QLatin1String("diff")) {
        // diff needs exactly two files, and the shared parser already describes one optional FILE,
        // so a fresh parser is used.
        QCommandLineParser diffParser;
        const QCommandLineOption arrays(QStringLiteral("arrays"), QStringLiteral("index, unordered or key."),
                                        QStringLiteral("MODE"), QStringLiteral("key"));
        const QCommandLineOption key(QStringLiteral("key"),
                                     QStringLiteral("Member that identifies array items."),
                                     QStringLiteral("NAME"), QStringLiteral("id"));
        const QCommandLineOption ignoreKeys(
            QStringLiteral("ignore-keys"),
            QStringLiteral("Comma-separated member names left out at any depth."), QStringLiteral("LIST"));
        const QCommandLineOption patch(QStringLiteral("patch"),
                                       QStringLiteral("Write a JSON Patch that turns LEFT into RIGHT."));
        diffParser.addOptions({arrays, key, ignoreKeys, patch, jsoncOption()});
        diffParser.addPositionalArgument(QStringLiteral("LEFT"), QStringLiteral("The original document."));
        diffParser.addPositionalArgument(QStringLiteral("RIGHT"), QStringLiteral("The modified document."));
        const auto files = parseAction(context, diffParser, action,
                                       QStringLiteral("Compare two JSON documents structurally."), 2, 2);
        if (!files)
            return context.exitCode();
        // A wrong mode is refused before either file is read, and outside the try block below, so
        // it stays a usage error.
        const ArrayMatch mode = arrayMatchFor(diffParser.value(arrays));
        // The option's default covers an absent --key. The test after trimming covers a blank one,
        // so --key " " also means id.
        QString keyName = diffParser.value(key).trimmed();
        if (keyName.isEmpty())
            keyName = QStringLiteral("id");
        JsonValuePtr left;
        JsonValuePtr right;
        // Both sides are read inside the block, so trouble with either one ends with code 2 and
        // cannot be taken for a difference.
        try {
            left = parseSide(QStringLiteral("Original"), files->at(0), dialectOf(diffParser));
            right = parseSide(QStringLiteral("Modified"), files->at(1), dialectOf(diffParser));
        } catch (const ToolException &e) {
            throw CliFailure(e.message(), 2); // 1 is taken by "the documents differ"
        }
        // The ignored members are removed from both documents before either kind of output is
        // made, so the patch and the list leave out the same names.
        const QSet<QString> ignored = JsonPatch::keyList(diffParser.value(ignoreKeys));
        left = JsonPatch::withoutKeys(left, ignored);
        right = JsonPatch::withoutKeys(right, ignored);
        if (diffParser.isSet(patch)) {
            // between receives only the two documents, so --arrays and --key have no influence on
            // a patch.
            const QString operations = JsonPatch::between(*left, *right);
            CliContext::writeLine(escapeLoneSurrogates(operations));
            // Equality is read from the text of the patch: an empty operation list must be written
            // exactly as "[]", without spaces, for this to return 0.
            return operations == QLatin1String("[]") ? 0 : 1;
        }
        const QList<JsonDifference> differences = JsonTools::diff(*left, *right, mode, keyName);
        for (const JsonDifference &difference : differences)
            CliContext::writeLine(escapeLoneSurrogates(difference.plain()));
        // Differences are a normal result and not an error, so 1 is returned here and no exception
        // is thrown.
        return differences.isEmpty() ? 0 : 1;
    }
    if (action == QLatin1String("search")) {
        QCommandLineParser searchParser;
        searchParser.addOption(jsoncOption());
        searchParser.addPositionalArgument(QStringLiteral("QUERY"), QStringLiteral("Text to look for."));
        searchParser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Input file."),
                                           QStringLiteral("[FILE]"));
        const auto arguments =
            parseAction(context, searchParser, action,
                        QStringLiteral("Print the path of every matching key or value."), 1, 2);
        if (!arguments)
            return context.exitCode();
        const JsonValuePtr document =
            JsonTools::parse(CliContext::readText(arguments->value(1)), dialectOf(searchParser));
        // Blanks around the query are dropped, so " id " looks for "id".
        const QString query = arguments->at(0).trimmed();
        // The paths are gathered in one string and escaped together, each already ending in its
        // own line break, so writeOut is enough and no matches print nothing.
        QString out;
        const QList<JsonMatch> matches = JsonSearch::find(*document, query);
        for (const JsonMatch &match : matches)
            out += JsonSearch::pathOf(*document, match.path) + QLatin1Char('\n');
        CliContext::writeOut(escapeLoneSurrogates(out));
        // The notice goes out through writeError, apart from the paths, and the exit code stays 0.
        // A document with exactly maxMatches matches triggers it too, hence the wording "may be
        // more". The English locale groups digits with commas, as in 1,000, whatever the system
        // language is.
        if (matches.size() >= JsonSearch::maxMatches)
            CliContext::writeError(QStringLiteral("The search stops at %1 matches; there may be more.")
                                       .arg(QLocale(QLocale::English).toString(JsonSearch::maxMatches)));
        return 0;
    }
    // The context is passed on unchanged; parseAction removes the action name inside runQuery.
    if (action == QLatin1String("query"))
        return runQuery(context);
    // Applies only when help stands in the place of the action. "json format --help" has reached
    // parseAction by then and shows the options of format.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        CliContext::writeOut(usage());
        return 0;
    }
    // value(0) returns an empty string when there are no arguments, so this case gets its own
    // message and not one about an unknown action "".
    if (action.isEmpty())
        throw UsageError(QStringLiteral("Give an action. Run dexaro-cli json --help."));
    throw UsageError(QStringLiteral("Unknown action \"%1\". Run dexaro-cli json --help.").arg(action));
}

// run is passed as a plain function, so it keeps no state between calls and gets everything from
// the context.
const CliRegistration
    registration({QStringLiteral("json"),
                  QStringLiteral("Format, minify, validate, escape, compare, search and query JSON."), run});

} // namespace
} // namespace dexaro::cli
