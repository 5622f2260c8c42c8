// JSON search and paths: the first line is the query, the rest the document.
// Every match names a node that pathOf can write, and so does every node.
#include "FuzzSupport.h"

#include "core/json/JsonSearch.h"
#include "core/json/JsonTools.h"

using namespace dexaro;

namespace {

// Writes the path of every node, depth first, up to a bound that keeps one
// run fast.
void walk(const JsonValue &root, const JsonValue &node, QList<int> &position, int &budget)
{
    if (--budget < 0)
        return;
    const QString path = JsonSearch::pathOf(root, position);
    FUZZ_CHECK(path.startsWith(QLatin1Char('$')), path);
    for (qsizetype i = 0; i < node.childCount() && budget >= 0; ++i) {
        position.append(int(i));
        walk(root, node.child(i), position, budget);
        position.removeLast();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = fuzz::utf8Text(data, size);
    const qsizetype lineEnd = input.indexOf(QLatin1Char('\n'));
    const QString query = lineEnd < 0 ? QString() : input.left(lineEnd).trimmed();
    const QString text = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    JsonValuePtr document;
    try {
        document = JsonTools::parse(text);
    } catch (const JsonParseException &) {
        return 0;
    }

    if (!query.isEmpty()) {
        const QList<JsonMatch> matches = JsonSearch::find(*document, query);
        FUZZ_CHECK(matches.size() <= JsonSearch::maxMatches, query);
        for (const JsonMatch &match : matches) {
            FUZZ_CHECK(match.inKey || match.inValue, query);
            JsonSearch::pathOf(*document, match.path);
        }
    }

    QList<int> position;
    int budget = 2000;
    walk(*document, *document, position, budget);

    // A position past the last child or through a scalar is refused, not read.
    try {
        JsonSearch::pathOf(*document, {int(document->childCount())});
        fuzz::fail("pathOf accepted a position past the last child", text);
    } catch (const std::out_of_range &) {
    }

    QString keyPath = QStringLiteral("$");
    JsonSearch::appendKey(keyPath, query);
    return 0;
}
