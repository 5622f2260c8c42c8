// dexaro-cli markdown [FILE]
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/text_tools/MarkdownTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Converts one Markdown document, read from the named file or standard input, to HTML on standard
// output. The command settles the arguments first, then reads the whole text and hands it to
// MarkdownTools::toHtml, which does all the rendering. The standard flavour is fixed here; the one
// thing a user can change is how raw HTML is treated.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption unsafe(
        QStringLiteral("unsafe"), QStringLiteral("Keep raw HTML and every link as written (for documents you "
                                                 "trust)."));
    parser.addOption(unsafe);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(
            parser,
            QStringLiteral("Converts GitHub-flavoured Markdown to HTML that is safe to put on a page: "
                           "raw HTML is written as text, and javascript:, vbscript: and data: links "
                           "(data: images aside) lose their address. With --unsafe raw HTML is kept; "
                           "tags that could run or embed content (script, iframe, style, ...) are "
                           "still written as text.")))
        return context.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one input file."));

    // With no argument, value(0) yields an empty string instead of failing on the empty list, and
    // readText gets that in place of a path.
    const QString markdown = CliContext::readText(parser.positionalArguments().value(0));
    // Escaping is what happens unless --unsafe is given, so leaving the option out can't let raw
    // HTML through by accident.
    CliContext::writeOut(MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::standard,
                                               parser.isSet(unsafe) ? MarkdownTools::RawHtml::kept
                                                                    : MarkdownTools::RawHtml::escaped));
    return 0;
}

const CliRegistration registration({QStringLiteral("markdown"), QStringLiteral("Render Markdown as HTML."),
                                    run});

} // namespace
} // namespace dexaro::cli
