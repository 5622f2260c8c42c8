// Times a JSONPath query with a descendant segment and a filter against the
// parse of the same document, the two steps of `dexaro-cli json query` and of
// the viewer's query field.
//   bench_json_path --generate FILE [MEGABYTES]   writes a bookstore-shaped document
//   bench_json_path FILE [QUERY]                  best of five: parse, query, ratio
#include "core/io/Utf8Reader.h"
#include "core/json/JsonTools.h"
#include "core/json/path/JsonPath.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

using namespace dexaro;

namespace {

// Many stores, each with a book array, a bicycle and some other members, so
// the descendant walk meets every kind of node.
int generate(const QString &path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QRandomGenerator random(7);
    const qint64 target = megabytes * 1000 * 1000;
    const char *categories[] = {"reference", "fiction", "poetry", "science"};
    const char *authors[] = {"Nigel Rees", "Evelyn Waugh", "Herman Melville", "J. R. R. Tolkien",
                             "größe 東京"};
    qint64 written = 0;
    file.write("{\"stores\":[\n");
    for (int store = 0; written < target; ++store) {
        QByteArray chunk = store ? ",\n" : "";
        chunk += "{\"id\":" + QByteArray::number(store) + ",\"name\":\"store " + QByteArray::number(store) +
                 "\",\"open\":true,\"tags\":[\"a\",\"b\"],\"book\":[";
        for (int b = 0, n = 5 + int(random.bounded(20)); b < n; ++b) {
            chunk += QByteArray(b ? "," : "") + "{\"category\":\"" + categories[random.bounded(4)] +
                     "\",\"author\":\"" + authors[random.bounded(5)] + "\",\"title\":\"Title " +
                     QByteArray::number(random.bounded(100000)) + "\",";
            if (random.bounded(2))
                chunk += "\"isbn\":\"0-553-" + QByteArray::number(random.bounded(10000, 99999)) + "-3\",";
            chunk += "\"price\":" + QByteArray::number(random.bounded(3000) / 100.0, 'f', 2) + "}";
        }
        chunk += "],\"bicycle\":{\"color\":\"red\",\"price\":" + QByteArray::number(random.bounded(1000)) +
                 "},\"address\":{\"city\":\"London\",\"geo\":[51.5,-0.12]}}";
        file.write(chunk);
        written += chunk.size();
    }
    file.write("\n]}\n");
    return 0;
}

template <class F> double bestOfFive(F &&run)
{
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

int measure(const QString &path, const QString &queryText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = readUtf8(file, file.size());
    JsonValuePtr document;
    const double parseMs = bestOfFive([&] {
        document.reset();
        document = JsonTools::parse(text);
    });
    qsizetype matches = 0;
    const double queryMs = bestOfFive([&] {
        // Compiling is part of every run, as it is for a user.
        const JsonPathResult result = JsonPath::compile(queryText).select(*document);
        matches = result.size();
    });
    const JsonPathResult result = JsonPath::compile(queryText).select(*document);
    const double pathsMs = bestOfFive([&] {
        for (qsizetype i = 0; i < result.size(); ++i)
            JsonPath::normalizedPath(*document, result.position(i));
    });
    std::printf("%.1f MB file, query %s: parse %.0f ms, query %.0f ms (%lld matches) = %.2fx the parse; "
                "normalized paths of all matches %.0f ms\n",
                file.size() / 1e6, qPrintable(queryText), parseMs, queryMs, static_cast<long long>(matches),
                queryMs / parseMs, pathsMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--generate")
        return generate(QString::fromLocal8Bit(argv[2]), argc >= 4 ? QByteArray(argv[3]).toLongLong() : 50);
    if (argc == 2 || argc == 3)
        return measure(QString::fromLocal8Bit(argv[1]), argc == 3 ? QString::fromLocal8Bit(argv[2])
                                                                  : QStringLiteral("$..book[?@.price < 10]"));
    std::fprintf(stderr,
                 "Usage: bench_json_path --generate FILE [MEGABYTES] | bench_json_path FILE [QUERY]\n");
    return 2;
}
