// dexaro-cli markdown [FILE]
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/text_tools/MarkdownTools.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

int run(CliContext &context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Input file (standard input if absent)."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser,
                       QStringLiteral("Converts GitHub-flavoured Markdown to HTML. Raw HTML tags that "
                                      "could run or embed content (script, iframe, style, ...) are "
                                      "written as text.")))
        return context.exitCode();
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one input file."));

    CliContext::writeOut(MarkdownTools::toHtml(CliContext::readText(parser.positionalArguments().value(0))));
    return 0;
}

const CliRegistration registration({QStringLiteral("markdown"), QStringLiteral("Render Markdown as HTML."),
                                    run});

} // namespace
} // namespace dexaro::cli
