// Parses and formats (two-space indent) a large JSON file and prints the time
// and the peak memory of the process.
//   bench_json --generate FILE [MEGABYTES]   writes a sample document
//   bench_json FILE                          parse + format streamed to /dev/null
//   bench_json --whole FILE                  JsonTools::format into one string, then written
//   bench_json --tokenize FILE               time of tokenizing the first 1 MB
//   bench_json --jsonc FILE                  strict against commented parsing and formatting
#include "core/io/Utf8Reader.h"
#include "core/json/JsonSyntax.h"
#include "core/json/JsonTools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cstdio>
#include <sys/resource.h>

using namespace dexaro;

namespace {

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux. It never goes
// down, so a reading taken after a step also covers everything before it.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Objects, arrays, long strings with escapes, numbers and non-ASCII text.
int generate(const QString &path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
        return 1;
    }
    QRandomGenerator random(42);
    // Megabytes are decimal here. The size is checked between records, so the last record may run
    // past the target, and a target of 0 leaves an empty array.
    const qint64 target = megabytes * 1000 * 1000;
    // These are pasted between quotes as they stand, so they must already be valid JSON string
    // content: "line\\nbreak" reaches the file as a backslash and an n, not as a line break. The
    // bounded(11) calls below must follow the number of entries.
    const char *words[] = {"alpha",
                           "größe",
                           "naïve",
                           "東京",
                           "data",
                           "line\\nbreak",
                           "tab\\there",
                           "quote \\\"x\\\"",
                           "emoji \\ud83d\\ude00",
                           "😀 direct",
                           "path\\\\to\\\\file"};
    QByteArray chunk;
    qint64 written = 0;
    file.write("[\n");
    for (int record = 0; written < target; ++record) {
        chunk.clear();
        // The comma comes before every record but the first, so the array ends without a trailing
        // one. commented() searches for this exact ",\n" followed by the id key.
        if (record > 0)
            chunk += ",\n";
        chunk += "{\"id\":" + QByteArray::number(record) + ",\"name\":\"user " + QByteArray::number(record) +
                 "\",\"score\":" + QByteArray::number(random.bounded(100000) / 100.0, 'f', 2) +
                 ",\"ratio\":" + QByteArray::number(random.generateDouble(), 'e', 6) +
                 ",\"active\":" + (random.bounded(2) ? "true" : "false") + ",\"parent\":null,\"tags\":[";
        // bounded(5) gives 0 to 4 tags, so empty arrays occur too.
        for (int t = 0, n = int(random.bounded(5)); t < n; ++t)
            chunk += QByteArray(t ? "," : "") + "\"" + words[random.bounded(11)] + "\"";
        chunk += "],\"address\":{\"city\":\"";
        chunk += words[random.bounded(11)];
        chunk += "\",\"zip\":" + QByteArray::number(random.bounded(10000, 99999)) + ",\"geo\":[" +
                 QByteArray::number(random.generateDouble() * 180 - 90, 'f', 6) + "," +
                 QByteArray::number(random.generateDouble() * 360 - 180, 'f', 6) + "]},\"bio\":\"";
        for (int w = 0, n = 10 + int(random.bounded(30)); w < n; ++w)
            chunk += QByteArray(w ? " " : "") + words[random.bounded(11)];
        chunk += "\"}";
        file.write(chunk);
        written += chunk.size();
    }
    file.write("\n]\n");
    return 0;
}

// Reads at most the first 1,000,000 bytes, so the text may end in the middle of a token. The sizes
// of 20 results are summed; dividing by 3 counts three entries as one token, and dividing by the
// rounds gives the count for one run.
int tokenize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromUtf8(file.read(1000 * 1000));
    QElapsedTimer timer;
    timer.start();
    qsizetype tokens = 0;
    const int rounds = 20;
    for (int i = 0; i < rounds; ++i)
        tokens += JsonSyntax::tokenize(text).size();
    std::printf("tokenize 1 MB: %.2f ms per run (%lld tokens)\n", double(timer.nsecsElapsed()) / 1e6 / rounds,
                static_cast<long long>(tokens / 3 / rounds));
    return 0;
}

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// Kernel time since the process started, so callers subtract an earlier reading.
double systemSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_stime);
}

// User plus kernel time of all threads in the process, which can therefore exceed the wall time.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Reads the file as dexaro-cli does.
QString readText(const QString &path)
{
    // An unreadable file and an empty one both give an empty string, which the callers treat as
    // failure.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return readUtf8(file, file.size());
}

// Parse, then format either streamed in pieces to /dev/null exactly as
// `dexaro-cli json format` writes to its output, or whole into one string
// with JsonTools::format as the formatter page does, then written out.
int parseAndFormat(const QString &path, bool streamed)
{
    // The clock and both CPU baselines are taken before the file is read, so the totals include
    // reading.
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuSeconds();
    const double systemStart = systemSeconds();
    const QString text = readText(path);
    if (text.isEmpty()) {
        std::fprintf(stderr, "Could not read %s\n", qPrintable(path));
        return 1;
    }
    // These readings must come before parsing starts: the peak only grows, and the CPU time marks
    // where the parse figure begins.
    const double cpuRead = cpuSeconds();
    const long peakRead = peakKilobytes();

    FILE *out = std::fopen("/dev/null", "wb");
    if (!out)
        return 1;
    auto write = [out](const QByteArray &bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    };
    double cpuParse;
    long peakParse;
    if (streamed) {
        const JsonValuePtr document = JsonTools::parse(text);
        cpuParse = cpuSeconds();
        peakParse = peakKilobytes();
        // The callback keeps no piece: each one is converted to UTF-8, written and dropped. The
        // parsed document has to stay alive until serialize returns.
        JsonTools::serialize(*document, QStringLiteral("  "),
                             [&](QStringView piece) { write(piece.toString().toUtf8()); });
    } else {
        // Parsing and formatting happen in one call here, so the reading after it covers both and
        // the labels printed below change to "parse+format" and "write".
        const QString formatted = JsonTools::format(text, QStringLiteral("  "));
        cpuParse = cpuSeconds();
        peakParse = peakKilobytes();
        const qsizetype piece = 1 << 20;
        for (qsizetype at = 0; at < formatted.size(); at += piece)
            write(QStringView(formatted).mid(at, piece).toUtf8());
    }
    write("\n");
    std::fclose(out);
    // Taken after fclose, so flushing the stdio buffer is part of the total.
    const qint64 totalNs = timer.nsecsElapsed();

    const double cpuEnd = cpuSeconds();
    // The user time printed is the total CPU time minus this share: 2.0 s in all with 0.3 s of
    // system time shows as 1.7 s user.
    const double system = systemSeconds() - systemStart;
    std::printf("%s: cpu read %.0f ms, %s %.0f ms, %s %.0f ms; total wall %.3f s, cpu %.3f s "
                "(user %.3f s + system %.3f s), peak %ld MB (after reading %ld MB, after %s %ld MB)\n",
                streamed ? "dexaro (streamed)" : "dexaro (whole string)", (cpuRead - cpuStart) * 1e3,
                streamed ? "parse" : "parse+format", (cpuParse - cpuRead) * 1e3,
                streamed ? "format+write" : "write", (cpuEnd - cpuParse) * 1e3, totalNs / 1e9,
                cpuEnd - cpuStart, cpuEnd - cpuStart - system, system, peakKilobytes() / 1024,
                peakRead / 1024, streamed ? "parsing" : "formatting", peakParse / 1024);
    return 0;
}

// The best of three runs of `work`, in milliseconds.
template <typename Work> double bestOfThree(Work work)
{
    // Larger than any real time, so the first run always replaces it.
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The document as a settings file would hold it: a comment line before every
// record, a block comment inside each, a comment after each tag list and a
// trailing comma at the end of every record.
QString commented(const QString &text)
{
    // The replacements match the exact spacing that generate() writes. A file laid out differently
    // gets fewer comments or none.
    QString result = text;
    // The first record follows "[\n" without a comma, so it gets no comment line.
    result.replace(QStringLiteral(",\n{\"id\""), QStringLiteral(",\n  // the next record\n{\"id\""));
    result.replace(QStringLiteral("\"tags\":["), QStringLiteral("/* tags follow */ \"tags\":["));
    // The line break after the comment is needed: without it, the address key would become part of
    // the comment.
    result.replace(QStringLiteral("],\"address\""), QStringLiteral("], // tags end\n\"address\""));
    // In generated text a quote directly before a brace occurs just at the end of a record, after
    // the bio; the address object ends in "]}" and is left alone.
    result.replace(QStringLiteral("\"}"), QStringLiteral("\",}"));
    return result;
}

// What the formatter page does with "Allow comments" on, against strict
// formatting of the same size; the parse alone in both dialects.
int jsonc(const QString &path)
{
    const QString text = readText(path);
    if (text.isEmpty())
        return 1;
    const QString withComments = commented(text);
    JsonFormatOptions strict{QStringLiteral("  ")};
    // A copy that differs in the dialect alone, so the gap between the two timings on the same
    // text is the cost of that setting.
    JsonFormatOptions allowing = strict;
    allowing.dialect = JsonDialect::comments;
    // Collects something from every result, so that the timed work is used; the exit code at the
    // end depends on it.
    qsizetype size = 0;
    const double parseStrict = bestOfThree([&] { size += JsonTools::parse(text)->childCount(); });
    const double parseAllowing =
        bestOfThree([&] { size += JsonTools::parse(text, JsonDialect::comments)->childCount(); });
    const double formatStrict = bestOfThree([&] { size += JsonTools::format(text, strict).size(); });
    // The same text under both dialects shows what allowing comments costs when there are none;
    // the commented text below adds the cost of handling them.
    const double formatAllowingPlain = bestOfThree([&] { size += JsonTools::format(text, allowing).size(); });
    const double formatAllowing =
        bestOfThree([&] { size += JsonTools::format(withComments, allowing).size(); });
    const double parseCommented = bestOfThree(
        [&] { size += qsizetype(JsonTools::parseCommented(withComments).comments->inContainers.size()); });
    // Formatted once more outside the timing, just to report the output sizes.
    const QString formattedStrict = JsonTools::format(text, strict);
    const QString formattedCommented = JsonTools::format(withComments, allowing);
    std::printf("input %.1f MB strict, %.1f MB with comments (UTF-16 units / 1e6)\n", text.size() / 1e6,
                withComments.size() / 1e6);
    std::printf("parse: strict %.0f ms, comments allowed %.0f ms (%.2f x)\n", parseStrict, parseAllowing,
                parseAllowing / parseStrict);
    std::printf("format: strict %.0f ms; comments allowed, same text %.0f ms (%.2f x); "
                "commented text %.0f ms (%.2f x)\n",
                formatStrict, formatAllowingPlain, formatAllowingPlain / formatStrict, formatAllowing,
                formatAllowing / formatStrict);
    std::printf("commented text: parse keeping comments %.0f ms; output %.1f MB against %.1f MB strict\n",
                parseCommented, formattedCommented.size() / 1e6, formattedStrict.size() / 1e6);
    return size > 0 ? 0 : 1;
}

} // namespace

// The first argument picks the mode, and the mode's result becomes the exit code: 0 for success, 1
// when the file cannot be used, 2 for wrong usage. A single argument is taken as the file for the
// streamed run.
int main(int argc, char *argv[])
{
    // The size defaults to 50 MB. toLongLong gives 0 for text that is not a number, which writes
    // an empty array.
    if (argc >= 3 && QByteArray(argv[1]) == "--generate")
        return generate(QString::fromLocal8Bit(argv[2]), argc >= 4 ? QByteArray(argv[3]).toLongLong() : 50);
    if (argc >= 3 && QByteArray(argv[1]) == "--tokenize")
        return tokenize(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--jsonc")
        return jsonc(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--whole")
        return parseAndFormat(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 2)
        return parseAndFormat(QString::fromLocal8Bit(argv[1]), true);
    std::fprintf(stderr,
                 "Usage: bench_json [--whole] FILE | --generate FILE [MEGABYTES] | --tokenize FILE\n");
    return 2;
}
