/*
 * Checks the spans that the syntax tokenizer reports for a text. They come as one flat list of
 * integers, three per span: start, end (exclusive) and kind. The rows show 0 for function and
 * quoted names, 1 for strings, 2 for numbers, 3 for keywords and 4 for comments. One test compares
 * readable pieces; the other checks the raw numbers.
 */
#include "core/sql/SqlSyntax.h"

#include <QTest>

using namespace dexaro;

// Spans as readable "text:kind" pieces.
static QStringList describe(const QString &text)
{
    const QList<int> spans = SqlSyntax::tokenize(text);
    QStringList pieces;
    // The condition needs a full group of three, so a cut-off group at the end is skipped rather
    // than read out of range.
    for (qsizetype i = 0; i + 2 < spans.size(); i += 3)
        pieces << text.mid(spans[i], spans[i + 1] - spans[i]) + ":" + QString::number(spans[i + 2]);
    return pieces;
}

class TestSqlSyntax : public QObject
{
    Q_OBJECT

private slots:
    void spans_data();
    void spans();
    void spansAreOrderedAndDisjoint();
};

void TestSqlSyntax::spans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");

    // The plain names x and t get no span; count gets one because a parenthesis follows.
    QTest::newRow("keywords, names, numbers")
        << "select count(x), 1.5e+3 from t" << QStringList{"select:3", "count:0", "1.5e+3:2", "from:3"};
    // The gap before the parenthesis is skipped and is not part of the span.
    QTest::newRow("function name with spaces") << "max \t(a)" << QStringList{"max:0"};
    QTest::newRow("keyword after dot is a column") << "t.from" << QStringList{};
    QTest::newRow("strings and quoted names")
        << R"('a''b' "col" [x] `y`)" << QStringList{"'a''b':1", "\"col\":0", "[x]:0", "`y`:0"};
    QTest::newRow("comments") << "-- c\n/* d */ a" << QStringList{"-- c:4", "/* d */:4"};
    QTest::newRow("unterminated comment") << "/* open" << QStringList{"/* open:4"};
    QTest::newRow("dollar strings") << "$$ x $$ $a$ y $a$" << QStringList{"$$ x $$:1", "$a$ y $a$:1"};
    // The span covers only the digit, not the dollar sign.
    QTest::newRow("positional parameter is a number") << "$1" << QStringList{"1:2"};
    QTest::newRow("lone dollar at end") << "a $" << QStringList{};
    QTest::newRow("hex number") << "0xFF" << QStringList{"0xFF:2"};
    QTest::newRow("non-ascii word") << "naïve select" << QStringList{"select:3"};
}

void TestSqlSyntax::spans()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(describe(text), pieces);
}

void TestSqlSyntax::spansAreOrderedAndDisjoint()
{
    const QString text = "select 'a', \"b\" -- c\n from t where x = $$y$$ and z in (1, 2.5) /* e */";
    const QList<int> spans = SqlSyntax::tokenize(text);
    // Must come before the loop: a failed comparison leaves the function, so the loop never reads
    // past an incomplete group.
    QCOMPARE(spans.size() % 3, 0);
    int lastEnd = 0;
    for (qsizetype i = 0; i < spans.size(); i += 3) {
        // Spans may touch but not overlap, hence "at least" here, while the next check rules out
        // empty spans.
        QVERIFY(spans[i] >= lastEnd);
        QVERIFY(spans[i + 1] > spans[i]);
        QVERIFY(spans[i + 1] <= text.size());
        QVERIFY(spans[i + 2] >= 0 && spans[i + 2] <= 4);
        lastEnd = spans[i + 1];
    }
}

QTEST_APPLESS_MAIN(TestSqlSyntax)
#include "tst_sqlsyntax.moc"
