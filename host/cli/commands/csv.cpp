// dexaro-cli csv [--path JSONPATH] [FILE]: the table of the xlsx command as CSV.
#include "host/cli/CliCommand.h"

#include "core/json/JsonTools.h"
#include "core/xlsx/XlsxRows.h"
#include "core/xlsx/XlsxWriter.h"

#include <QCommandLineParser>

namespace dexaro::cli {
namespace {

// The input passes through four steps: text becomes a JSON tree, a path picks the rows, the rows
// become a table and the table becomes bytes. Output comes with the last step, so an exception on
// the way leaves no partial CSV behind.
int run(CliContext &context)
{
    QCommandLineParser parser;
    const QCommandLineOption path(
        QStringLiteral("path"),
        QStringLiteral("JSONPath of the rows: the items of the one array it selects, or "
                       "each node it selects. $ is the whole document. By default an "
                       "object's only array of objects, else the document."),
        QStringLiteral("JSONPATH"));
    const QCommandLineOption bom(QStringLiteral("bom"),
                                 QStringLiteral("Start with a UTF-8 byte order mark (Excel needs it to read "
                                                "non-ASCII text)."));
    const QCommandLineOption keepFormulas(
        QStringLiteral("keep-formulas"),
        QStringLiteral("Write text starting with = + - @ as it is; by default it gets a leading ' so a "
                       "spreadsheet does not run it as a formula."));
    parser.addOptions({path, bom, keepFormulas});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("JSON input; standard input when absent."),
                                 QStringLiteral("[FILE]"));
    if (!context.parse(parser,
                       QStringLiteral("Write a JSON object, or an array of objects, as CSV (RFC 4180: "
                                      "comma-separated, CRLF line ends, UTF-8). Nested objects become "
                                      "dotted column names.")))
        return context.exitCode();
    // Two files are refused before either is opened. With none, value(0) below gives an empty
    // name.
    if (parser.positionalArguments().size() > 1)
        throw UsageError(QStringLiteral("Give at most one input file."));

    // Both the path search and the table dereference this pointer, so parse has to return a
    // document or throw.
    const JsonValuePtr document =
        JsonTools::parse(CliContext::readText(parser.positionalArguments().value(0)));
    // Whether the option was given decides, not what it holds: a given path is used as it stands,
    // and automaticPath runs only without one.
    const QString rows = parser.isSet(path) ? parser.value(path) : XlsxRows::automaticPath(*document);
    const XlsxTable table = XlsxWriter::table(*document, rows);
    // The result is finished output, with the CRLF line ends and the optional byte order mark
    // already inside, so nothing may be written around it. Unless --keep-formulas is given, a text
    // such as =1+1 is written with a ' in front.
    CliContext::writeBytes(XlsxWriter::csvBytes(
        table,
        parser.isSet(keepFormulas) ? XlsxWriter::CsvFormulas::keep : XlsxWriter::CsvFormulas::neutralise,
        parser.isSet(bom)));
    return 0;
}

const CliRegistration registration({QStringLiteral("csv"),
                                    QStringLiteral("Convert JSON to CSV, the same table as xlsx."), run});

} // namespace
} // namespace dexaro::cli
