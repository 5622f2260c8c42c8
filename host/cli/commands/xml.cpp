// dexaro-cli xml ACTION: format, minify, validate.
#include "host/cli/CliCommand.h"

#include "core/xml/XmlTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Formats, minifies or checks XML, depending on the first argument. The run function picks out the
// action itself, then builds a parser holding just that action's options and parses the remaining
// arguments in a context of their own. Format and minify write the converted document; validate
// reports success on standard output or schema errors on standard error, and its exit code carries
// the verdict.
QString usage()
{
    return helpText(
        QStringLiteral("Usage: dexaro-cli xml ACTION [options] [FILE]"),
        QStringLiteral("Formats, minifies and validates XML. Input is read from FILE or standard input. "
                       "Nothing outside the input is read: no DTD, external entity or schema import is "
                       "loaded and entities stay references. validate exits 0 when the document is "
                       "well-formed (and matches the schema given with --xsd), 1 when it is not."),
        {QStringLiteral("Actions:\n"
                        "  format [--indent 2|4|tab] [--strip-comments] [FILE]\n"
                        "      Indent elements, one per line (two spaces by default); text content\n"
                        "      is kept exactly.\n"
                        "  minify [--keep-comments] [FILE]\n"
                        "      Drop the whitespace between elements, and the comments.\n"
                        "  validate [--xsd SCHEMA] [FILE]\n"
                        "      Check that the document is well-formed and, with --xsd, that it\n"
                        "      matches the XML Schema."),
         QStringLiteral("Options:\n  -h, --help  Show this help.")});
}

// Maps the --indent choice to the whitespace for one level by exact comparison, so "3" or "TAB"
// ends in a UsageError. Callers get two spaces, four spaces or one tab character, never an empty
// string.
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

// Works in two steps because the valid options depend on the action. The action must come first:
// in "xml --indent 4 format" the word examined is "--indent", which is rejected as an unknown
// action.
int run(CliContext &context)
{
    // value(0) returns an empty string when there are no arguments, which the isEmpty check below
    // turns into a usage message.
    const QString action = context.arguments().value(0);
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        CliContext::writeOut(usage());
        return 0;
    }
    if (action.isEmpty())
        throw UsageError(QStringLiteral("Give an action. Run dexaro-cli xml --help."));
    const bool format = action == QLatin1String("format");
    const bool minify = action == QLatin1String("minify");
    const bool validate = action == QLatin1String("validate");
    // From here on exactly one of the three flags is true, which is why the later branches can
    // treat "neither format nor minify" as validate.
    if (!format && !minify && !validate)
        throw UsageError(QStringLiteral("Unknown action \"%1\". Run dexaro-cli xml --help.").arg(action));

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file; standard input when absent."),
                                 QStringLiteral("[FILE]"));
    const QCommandLineOption indent(QStringLiteral("indent"), QStringLiteral("2, 4 or tab."),
                                    QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption stripComments(QStringLiteral("strip-comments"),
                                           QStringLiteral("Leave comments out."));
    const QCommandLineOption keepComments(QStringLiteral("keep-comments"), QStringLiteral("Keep comments."));
    const QCommandLineOption xsd(QStringLiteral("xsd"), QStringLiteral("XML Schema to validate against."),
                                 QStringLiteral("SCHEMA"));
    // Registering only the options of the chosen action makes the parser itself reject the others,
    // so "xml minify --xsd a.xsd" is an unknown option, and the help of an action lists only what
    // applies to it.
    if (format) {
        parser.addOption(indent);
        parser.addOption(stripComments);
    } else if (minify) {
        parser.addOption(keepComments);
    } else {
        parser.addOption(xsd);
    }
    // mid(1) drops the action word so that it is not counted as FILE, and the command name grows
    // to, for example, "xml format". The exit code after a failed parse must come from this
    // context, not from the outer one.
    CliContext actionContext(context.command() + QLatin1Char(' ') + action, context.arguments().mid(1));
    const QString description = format   ? QStringLiteral("Format XML.")
                                : minify ? QStringLiteral("Minify XML.")
                                         : QStringLiteral("Check XML, against a schema with --xsd.");
    if (!actionContext.parse(parser, description))
        return actionContext.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one FILE. Run dexaro-cli xml %1 --help.").arg(action));
    const QString file = parser.positionalArguments().value(0);

    if (format) {
        // Resolved before the input is read, so a wrong indent is reported at once.
        const QString indentText = indentFor(parser.value(indent));
        // Comments are kept unless --strip-comments is given. Minify has the opposite default and
        // drops them unless --keep-comments is given.
        CliContext::writeOut(
            XmlTools::format(CliContext::readText(file), {indentText, !parser.isSet(stripComments)}));
        return 0;
    }
    if (minify) {
        CliContext::writeLine(XmlTools::minify(CliContext::readText(file), parser.isSet(keepComments)));
        return 0;
    }
    if (!parser.isSet(xsd)) {
        // No result is examined: the success line below is reached only if the check returns, so a
        // malformed document has to leave this function as an exception.
        XmlTools::checkWellFormed(CliContext::readText(file));
        CliContext::writeLine(QStringLiteral("Well-formed XML"));
        return 0;
    }
    // The schema is read before the document, so an unreadable schema is reported first.
    const QString schema = CliContext::readText(parser.value(xsd));
    const XmlValidation validation = XmlTools::validate(CliContext::readText(file), schema);
    if (validation.valid) {
        CliContext::writeLine(QStringLiteral("Valid: the document matches the schema"));
        return 0;
    }
    // A mismatch is a result, not an exception: each error gets its own call on standard error,
    // standard output stays empty and the exit code is 1.
    for (const QString &error : validation.errors)
        CliContext::writeError(error);
    return 1;
}

const CliRegistration registration({QStringLiteral("xml"),
                                    QStringLiteral("Format, minify and validate XML (against an XSD)."),
                                    run});

} // namespace
} // namespace dexaro::cli
