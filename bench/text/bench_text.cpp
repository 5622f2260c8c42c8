// The text tools on 1 MB inputs: SQL formatting and highlighting, Markdown to
// HTML (both flavours) and the word counter's statistics.
//   bench_text [MEGABYTES]   (default 1)
#include "bench/common/BenchTexts.h"
#include "core/sql/SqlFormatter.h"
#include "core/sql/SqlSyntax.h"
#include "core/text_stats/TextStats.h"
#include "core/text_tools/MarkdownTools.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <functional>

using namespace dexaro;
using namespace dexaro::bench;

namespace {

// Best of three runs, in milliseconds.
double best(const std::function<void()> &work)
{
    // Larger than any real time, so the first run replaces it.
    double fastest = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The callers drop the result inside their lambda, so freeing the output is part of the
        // time.
        work();
        fastest = qMin(fastest, timer.nsecsElapsed() / 1e6);
    }
    return fastest;
}

// The rate is in millions of UTF-16 units a second, not bytes: 1,000,000 units in 50 ms print as
// 20.0 MB/s.
void report(const char *name, qsizetype size, double ms)
{
    std::printf("%-44s %8.1f ms  %7.1f MB/s\n", name, ms, size / 1e6 / (ms / 1000));
}

} // namespace

int main(int argc, char **argv)
{
    // An argument that is not a number parses as 0, which makes the requested size 0.
    const double megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 1.0;
    const qsizetype size = qsizetype(megabytes * 1000 * 1000);

    const QString statements = repeatTo(
        QStringLiteral("select u.id, u.name, count(o.id) as orders from users u left join orders o "
                       "on o.user_id = u.id where u.active = 1 and o.total between 10 and 20 "
                       "and u.name like 'a%' group by u.id, u.name order by orders desc limit 10;\n"),
        size);
    // Swapping each semicolon for a space keeps the length and the line breaks but removes the
    // statement ends, so the formatter gets one long statement to compare with the many short ones
    // above.
    const QString oneLine = QString(statements).replace(QLatin1Char(';'), QLatin1Char(' '));
    // The opening text is 15 units long, so size / 2 / 15 closes about as many brackets as were
    // opened: 33,333 for a size of 1,000,000. The whole is only a little over half of size, so its
    // rate is worked out from its own length.
    const QString nested = repeatTo(QStringLiteral("select * from ("), size / 2) + QStringLiteral("t") +
                           QString(QLatin1Char(')')).repeated(size / 2 / 15);

    const QString markdown = repeatTo(
        QStringLiteral("## Section :rocket:\n\nSome **bold**, *italic*, ~~struck~~ and `#ff8800` text with a "
                       "[link](https://example.com) and www.example.com.\n\n- [x] done\n- [ ] open\n\n"
                       "| a | b |\n|---|:-:|\n| 1 | 2 |\n\n> [!NOTE]\n> An alert.\n\n> quote\n\n```js\n"
                       "let x = 1;\n```\n\n"),
        size);

    std::printf("input size: %.1f MB of UTF-16 code units\n", size / 1e6);
    // best runs before report is entered, so each row appears as soon as its three runs are over.
    report("SqlFormatter.format, statements", statements.size(),
           best([&] { SqlFormatter::format(statements, 2, true); }));
    report("SqlFormatter.format, one line", oneLine.size(),
           best([&] { SqlFormatter::format(oneLine, 2, true); }));
    report("SqlFormatter.format, nested subqueries", nested.size(),
           best([&] { SqlFormatter::format(nested, 2, true); }));
    report("SqlSyntax.tokenize", statements.size(), best([&] { SqlSyntax::tokenize(statements); }));
    report("MarkdownTools.toHtml, standard", markdown.size(), best([&] { MarkdownTools::toHtml(markdown); }));
    // Same input as the row above, which leaves the flavour at its default, so the two rows differ
    // only in the flavour.
    report("MarkdownTools.toHtml, preview", markdown.size(),
           best([&] { MarkdownTools::toHtml(markdown, MarkdownTools::Flavor::preview); }));
    report("TextStats.of, Markdown text", markdown.size(),
           best([&] { text_stats::TextStats::of(markdown); }));
    return 0;
}
