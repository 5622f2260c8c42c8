/*
 * Checks the seven text figures and the reading time, first against fixed rows and then against
 * the same counts made in JavaScript by node. The seven figures travel as plain lists, so their
 * order must agree in the rows, in the lists built from TextStats and in the script's output. The
 * node comparison is skipped where node is not found, which leaves the fixed rows as the only
 * check.
 */
#include "core/text_stats/TextStats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace dexaro;
using text_stats::TextStats;

class TestTextStats : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void readingTime_data();
    void readingTime();
    void matchesJavaScript();
};

void TestTextStats::figures_data()
{
    QTest::addColumn<QString>("text");
    // words, characters, no spaces, sentences, paragraphs, lines, bytes
    QTest::addColumn<QList<qint64>>("expected");

    QTest::newRow("empty") << "" << QList<qint64>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("hello world") << "Hello world" << QList<qint64>{2, 11, 10, 1, 1, 1, 11};
    // Unlike in the diff tests, a final break opens one more line. The break counts as a character
    // but not among those without spaces.
    QTest::newRow("trailing line break") << "a\n" << QList<qint64>{1, 2, 1, 1, 1, 2, 2};
    // CR LF makes one character and one break, and a lone CR is a break too: 7 bytes, 6
    // characters, 4 lines.
    QTest::newRow("CR LF is one break") << "a\r\nb\rc\n" << QList<qint64>{3, 6, 3, 1, 1, 4, 7};
    // A full stop followed by a space ends a sentence whatever stands before it, so Dr. counts as
    // one.
    QTest::newRow("abbreviation ends a sentence")
        << "Dr. Smith arrived. He sat." << QList<qint64>{5, 26, 22, 3, 1, 1, 26};
    // A sentence needs a letter or digit, but a paragraph only needs something that is not blank.
    QTest::newRow("only punctuation") << "... !!!" << QList<qint64>{0, 7, 6, 0, 1, 1, 7};
    // Two code points of 4 bytes each form one visible character.
    QTest::newRow("emoji with skin tone") << "👍🏽" << QList<qint64>{0, 1, 1, 0, 1, 1, 8};
    QTest::newRow("combining accent") << "e\u0301" << QList<qint64>{1, 1, 1, 1, 1, 1, 3};
    // Apostrophe, underscore and hyphen join a word, but a dot does not: 3.14 is two of the six
    // words. The curly apostrophe takes 3 bytes, hence 39 for 37 characters.
    QTest::newRow("joined words") << "don't it’s snake_case well-known 3.14"
                                  << QList<qint64>{6, 37, 33, 1, 1, 1, 39};
    // Lines holding only spaces or tabs count as blank. They also end a sentence that has no
    // closing mark, hence three.
    QTest::newRow("blank lines of spaces separate paragraphs")
        << "one\n  \ntwo\n\t\nthree" << QList<qint64>{3, 18, 11, 3, 3, 5, 18};
    QTest::newRow("ellipsis ends a sentence") << "Wait… what? Yes!" << QList<qint64>{3, 16, 14, 3, 1, 1, 18};
    // The lone half counts as 3 bytes, as many as U+FFFD takes in UTF-8, plus 1 for the letter.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "a" << QList<qint64>{1, 2, 2, 1, 1, 1, 4};
}

void TestTextStats::figures()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, expected);
    const TextStats stats = TextStats::of(text);
    const QList<qint64> actual{stats.words,     stats.characters, stats.charactersNoSpaces,
                               stats.sentences, stats.paragraphs, stats.lines,
                               stats.bytes};
    QCOMPARE(actual, expected);
}

void TestTextStats::readingTime_data()
{
    QTest::addColumn<qint64>("words");
    QTest::addColumn<QString>("text");
    // The explicit qint64 is needed because a cell's type must match its column exactly.
    QTest::newRow("none") << qint64(0) << "0 min";
    // The rate is 200 words a minute. From 1 to 199 words the text says less than a minute instead
    // of rounding to 0 or 1.
    QTest::newRow("one word") << qint64(1) << "< 1 min";
    QTest::newRow("just under a minute") << qint64(199) << "< 1 min";
    QTest::newRow("a minute") << qint64(200) << "1 min";
    // 250 / 200 is 1.25 and gives 1, while 300 / 200 is 1.5 and gives 2.
    QTest::newRow("250 rounds down") << qint64(250) << "1 min";
    QTest::newRow("300 rounds half up") << qint64(300) << "2 min";
    QTest::newRow("long") << qint64(100000) << "500 min";
}

void TestTextStats::readingTime()
{
    QFETCH(qint64, words);
    QFETCH(QString, text);
    QCOMPARE(text_stats::readingTime(words), text);
}

// The counts are defined by ECMAScript patterns; node gives the reference.
void TestTextStats::matchesJavaScript()
{
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty())
        QSKIP("node is not installed");
    // The samples aim at places where Qt and JavaScript could differ: unusual spaces and
    // separators, joined emoji, flags, non-Latin digits and doubled joiners.
    const QStringList samples{
        "Hello world. This is a test!  Another one?\n\nNew paragraph… and more",
        "  leading spaces.   \n\n\n   \n trailing  ",
        "Ελληνικά κείμενα. Русский текст! 中文字符。 日本語のテキスト",
        "numbers 1,234.56 and ٣٤ and ½ and x²",
        "a--b a''b a'-b -a- _x_ ’quoted’ it’s",
        "sentence.\u00a0next\u2028line\u2029para\u3000wide.\ufeffbom",
        "mixed\r\n\r\nbreaks\r\r.\n \n",
        "emoji 👨‍👩‍👧 family 🇩🇪 flag e\u0301\u0302 marks",
        "tabs\tand\vvertical\fform feed. x",
        "x.\n\ny.\u0085z",
        "dots... everywhere...and ?! ?!x",
    };
    // The script reads a JSON array from standard input and prints seven numbers per text. The raw
    // string hands the backslashes of the patterns to node unchanged.
    const QString script = QStringLiteral(R"(
        const input = JSON.parse(require('fs').readFileSync(0, 'utf8'));
        const word = /[\p{L}\p{N}\p{M}]+(?:['’_-][\p{L}\p{N}\p{M}]+)*/gu;
        const wordOrNumber = /[\p{L}\p{N}]/u;
        const seg = new Intl.Segmenter(undefined, {granularity: 'grapheme'});
        console.log(JSON.stringify(input.map(t => {
            const lines = t.split(/\r\n|\n|\r/);
            let paragraphs = 0, prevBlank = true;
            for (const l of lines) { const b = l.trim() === ''; if (!b && prevBlank) paragraphs++; prevBlank = b; }
            const clusters = [...seg.segment(t)].map(s => s.segment);
            return [(t.match(word) || []).length, clusters.length,
                    clusters.filter(c => c.trim() !== '').length,
                    t.split(/(?<=[.!?…])\s+|\n\s*\n/u).filter(s => wordOrNumber.test(s)).length,
                    paragraphs, lines.length, Buffer.byteLength(t, 'utf8')];
        })));
    )");
    QProcess process;
    process.start(node, {"-e", script});
    QVERIFY(process.waitForStarted());
    process.write(QJsonDocument(QJsonArray::fromStringList(samples)).toJson());
    // The script reads to the end of its input, so node would hang until the timeout if the
    // channel stayed open.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    const QJsonArray results = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    // Output that is not valid JSON parses to an empty array, so a failed script is caught here,
    // before any result is indexed.
    QCOMPARE(results.size(), samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const TextStats stats = TextStats::of(samples[i]);
        const QJsonArray expected = results[i].toArray();
        const QList<qint64> actual{stats.words,     stats.characters, stats.charactersNoSpaces,
                                   stats.sentences, stats.paragraphs, stats.lines,
                                   stats.bytes};
        QList<qint64> reference;
        for (const QJsonValue &value : expected)
            reference << qint64(value.toDouble());
        // Names the sample first, since a failing QCOMPARE ends the test and would show only the
        // numbers.
        if (actual != reference)
            qWarning() << "sample" << i << samples[i];
        QCOMPARE(actual, reference);
    }
}

QTEST_APPLESS_MAIN(TestTextStats)
#include "tst_textstats.moc"
