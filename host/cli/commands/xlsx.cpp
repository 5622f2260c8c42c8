// dexaro-cli xlsx [--path JSONPATH] [FILE] -o OUT.xlsx: a JSON object or array of objects as a workbook.
#include "host/cli/CliCommand.h"

#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/xlsx/XlsxRows.h"
#include "core/xlsx/XlsxWriter.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// Converts a JSON document into an Excel workbook. Data passes through three stages: the text is
// parsed into a document, a JSONPath naming the rows is taken from --path or worked out from the
// document, and the writer builds the workbook from both. The finished bytes are then sent to the
// output named with -o.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The .xlsx file to write (- for standard output)."),
                                    QStringLiteral("OUT.xlsx"));
    parser.addOption(output);
    const QCommandLineOption jsonc(QStringLiteral("jsonc"),
                                   QStringLiteral("Accept // and /* */ comments and trailing commas."));
    parser.addOption(jsonc);
    const QCommandLineOption path(
        QStringLiteral("path"),
        QStringLiteral("JSONPath of the rows: the items of the one array it selects, or "
                       "each node it selects. $ is the whole document. By default an "
                       "object's only array of objects, else the document."),
        QStringLiteral("JSONPATH"));
    parser.addOption(path);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("JSON input; standard input when absent."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser,
                       QStringLiteral("Write a JSON object, or an array of objects, as an Excel workbook.\n"
                                      "Nested objects become dotted column names.")))
        return context.exitCode();
    // QCommandLineParser has no notion of a required option, so the missing -o is caught here,
    // before any input is read.
    if (!parser.isSet(output))
        throw UsageError(QStringLiteral("Name the workbook to write with -o OUT.xlsx."));
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one input file."));

    // With no positional argument value(0) gives a null string rather than failing, which is the
    // case the help describes as standard input. Comments and trailing commas are accepted only
    // with --jsonc.
    const JsonValuePtr document =
        JsonTools::parse(CliContext::readText(parser.positionalArguments().value(0)),
                         parser.isSet(jsonc) ? JsonDialect::comments : JsonDialect::strict);
    // An explicit path wins outright; the automatic choice needs the parsed document, so it cannot
    // be made any earlier.
    const QString rows = parser.isSet(path) ? parser.value(path) : XlsxRows::automaticPath(*document);
    const QByteArray workbook = XlsxWriter::xlsx(*document, rows);
    // The workbook is complete in memory before the output is touched. If parsing or conversion
    // throws, an existing file of that name is left as it was.
    CliContext::writeResult(parser.value(output), workbook);
    return 0;
}

const CliRegistration registration({QStringLiteral("xlsx"),
                                    QStringLiteral("Convert JSON to an Excel workbook (-o OUT.xlsx)."), run});

} // namespace
} // namespace dexaro::cli
