// JSONPath queries: the first line is the query, the rest the document.
// A query either compiles or fails with a column inside it; a compiled query
// never fails on a document; every selected node has a normalized path that
// is itself a query selecting exactly one node.
#include "FuzzSupport.h"

#include "core/json/JsonTools.h"
#include "core/json/path/JsonPath.h"
#include "core/regex/EcmaRegex.h"

#include <QDeadlineTimer>

using namespace dexaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = fuzz::utf8Text(data, size);
    const qsizetype lineEnd = input.indexOf(QLatin1Char('\n'));
    const QString query = lineEnd < 0 ? input : input.left(lineEnd);
    const QString text = lineEnd < 0 ? QStringLiteral("{}") : input.mid(lineEnd + 1);

    JsonPath path;
    try {
        path = JsonPath::compile(query);
    } catch (const JsonPathException &e) {
        FUZZ_CHECK(e.column() >= 1 && e.column() <= query.size() + 1, e.message());
        FUZZ_CHECK(e.message().endsWith(QStringLiteral(" at column %1").arg(e.column())), e.message());
        return 0;
    }

    JsonValuePtr document;
    try {
        document = JsonTools::parse(text);
    } catch (const JsonParseException &) {
        return 0;
    }

    // A pattern may backtrack for long; the stop flag bounds one run.
    const RegexStopFlag stop(QDeadlineTimer(2000));
    JsonPathResult result;
    try {
        result = path.select(*document, &stop);
    } catch (const RegexStopped &) {
        return 0;
    } catch (const ToolException &) {
        return 0; // a pattern needing more backtracking memory than allowed
    }

    for (qsizetype i = 0; i < std::min<qsizetype>(result.size(), 200); ++i) {
        const QString normalized = JsonPath::normalizedPath(*document, result.position(i));
        FUZZ_CHECK(normalized.startsWith(QLatin1Char('$')), normalized);
        // A lone surrogate in a name has no normalized form; it is escaped
        // so the path stays text, and such a path does not read back.
        bool loneSurrogate = false;
        for (qsizetype k = 0; k < normalized.size(); ++k) {
            if (normalized.at(k).isSurrogate() ||
                QStringView(normalized).mid(k).startsWith(QLatin1String("\\ud"), Qt::CaseInsensitive))
                loneSurrogate = true;
        }
        if (loneSurrogate)
            continue;
        try {
            const JsonPathResult again = JsonPath::compile(normalized).select(*document);
            FUZZ_CHECK(again.size() == 1, normalized);
        } catch (const JsonPathException &e) {
            fuzz::fail("a normalized path does not compile", normalized + QLatin1String(": ") + e.message());
        }
    }
    return 0;
}
