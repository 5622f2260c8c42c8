// Flattens and writes a workbook from generated arrays of objects of growing
// size (5, 10 and 20 MB), to show that export time grows linearly. Given one
// size in MB, runs only that one, so the peak memory printed is its own;
// given "sparse", a sheet of 16,000 objects that each have a key of their
// own (16,000 rows by 16,000 mostly empty columns).
#include "core/xlsx/XlsxWriter.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <sys/resource.h>

using namespace dexaro;

namespace {

// Builds the JSON array one object at a time until the text reaches the wanted size, so it can
// overrun by part of one object. The limit is compared with the string's length in UTF-16 units. A
// limit of 0 leaves just the empty array.
QString sample(qsizetype bytes)
{
    QString json = QStringLiteral("[");
    for (int i = 0; json.size() < bytes; ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        // Numbers, booleans, nested objects, an array and a null give the flattening one of each
        // sort of value to handle. Both places of %1 take the same index.
        json += QStringLiteral(
                    "{\"id\":%1,\"name\":\"user %1 <größe>\",\"score\":%2,\"active\":%3,"
                    "\"address\":{\"city\":\"City %4\",\"zip\":\"%5\",\"geo\":{\"lat\":%6,\"lon\":%7}},"
                    "\"tags\":[\"a\",\"b\"],\"note\":null}")
                    .arg(i)
                    .arg(i * 1.25)
                    .arg(i % 2 ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(i % 97)
                    .arg(10000 + i % 89999)
                    .arg(51.5 + i % 10 * 0.01)
                    .arg(-0.12 - i % 7 * 0.01);
    }
    return json + QLatin1Char(']');
}

long peakMegabytes()
{
    // On Linux ru_maxrss is in kilobytes and is a high-water mark: it never falls when memory is
    // freed.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

double cpuSeconds()
{
    // User plus system time of the whole process, threads included, so it can exceed the elapsed
    // time when work runs in parallel.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int sparse()
{
    QStringList items;
    for (int i = 0; i < 16000; ++i)
        items.append(QStringLiteral("{\"key %1\":%1}").arg(i));
    const QString json = QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    QElapsedTimer timer;
    timer.start();
    const QByteArray workbook = XlsxWriter::xlsx(json);
    std::printf("sparse 16,000 x 16,000: xlsx %.0f ms, %.1f MB workbook, peak %ld MB\n",
                timer.nsecsElapsed() / 1e6, workbook.size() / 1e6, peakMegabytes());
    return 0;
}

int main(int argc, char *argv[])
{
    QList<qsizetype> sizes{5, 10, 20};
    if (argc > 1 && QByteArray(argv[1]) == "sparse")
        return sparse();
    // Text that isn't a number converts to 0, and the run then measures an empty array.
    if (argc > 1)
        sizes = {QByteArray(argv[1]).toLongLong()};
    for (qsizetype megabytes : sizes) {
        const QString json = sample(megabytes * 1000 * 1000);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        // The counts outlive the inner block, while the table is destroyed at its end, so its
        // memory is released before the workbook is made. The table time therefore includes
        // freeing it.
        qsizetype rows = 0, columns = 0;
        {
            const XlsxTable table = XlsxWriter::table(json);
            rows = table.rows.size();
            columns = table.headers.size();
        }
        const qint64 tableNs = timer.nsecsElapsed();
        const long tablePeak = peakMegabytes();
        const double cpuTable = cpuSeconds();
        // Starts again from the JSON text, not from the table above, so this stage includes
        // parsing and flattening a second time.
        const QByteArray workbook = XlsxWriter::xlsx(json);
        const qint64 totalNs = timer.nsecsElapsed();
        const double cpuEnd = cpuSeconds();
        std::printf("%2lld MB JSON, %lld rows x %lld columns: table %.0f ms (cpu %.0f), "
                    "xlsx (parse+flatten+sheet+zip) %.0f ms (cpu %.0f), %.1f MB workbook, "
                    "peak %ld MB after the table, %ld MB in all\n",
                    static_cast<long long>(megabytes), static_cast<long long>(rows),
                    static_cast<long long>(columns), tableNs / 1e6, (cpuTable - cpuStart) * 1e3,
                    (totalNs - tableNs) / 1e6, (cpuEnd - cpuTable) * 1e3, workbook.size() / 1e6, tablePeak,
                    peakMegabytes());
    }
    return 0;
}
