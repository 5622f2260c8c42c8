/*
 * Checks the placeholder text generator by counting and pattern matching, because much of its
 * output is random. Slots ending in _data fill tables of rows, and Qt Test runs the slot of the
 * same base name once per row. The fixed opening is compared literally, while random words and
 * sentences are held to bounds on count, case and punctuation.
 */
#include "core/text_tools/LoremIpsum.h"

#include <QRegularExpression>
#include <QTest>

using namespace dexaro;

class TestLoremIpsum : public QObject
{
    Q_OBJECT

private slots:
    void openingWords_data();
    void openingWords();
    void classicSentence();
    void paragraphs();
    void sentencesWithoutOpening();
    void wordsWithoutOpening();
    void emptyAndNegativeCounts_data();
    void emptyAndNegativeCounts();
    void labels();
};

// Empty parts are skipped so that a leading space does not count as a word; openingWords relies on
// this when it cuts the text just after the prefix.
static QStringList words(const QString &text)
{
    return text.split(' ', Qt::SkipEmptyParts);
}

void TestLoremIpsum::openingWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("randomWords");
    QTest::newRow("three") << 3 << "Lorem ipsum dolor" << 0;
    QTest::newRow("eight") << 8 << "Lorem ipsum dolor sit amet consectetur adipiscing elit" << 0;
    // The opening has eight words, so nine is the smallest count that needs a random one: 9 - 8 =
    // 1, and likewise 500 - 8 = 492 below.
    QTest::newRow("nine") << 9 << "Lorem ipsum dolor sit amet consectetur adipiscing elit" << 1;
    QTest::newRow("five hundred") << 500 << "Lorem ipsum dolor sit amet consectetur adipiscing elit" << 492;
}

void TestLoremIpsum::openingWords()
{
    QFETCH(int, count);
    QFETCH(QString, prefix);
    QFETCH(int, randomWords);
    const QString text = LoremIpsum::generate(LoremUnit::words, count, true);
    QCOMPARE(words(text).size(), count);
    QVERIFY(text.startsWith(prefix));
    if (randomWords == 0)
        QCOMPARE(text, prefix);
    const QStringList rest = words(text.mid(prefix.size()));
    QCOMPARE(rest.size(), randomWords);
    static const QRegularExpression lowerWord("^[a-z]+$");
    for (const QString &word : rest)
        QVERIFY2(lowerWord.match(word).hasMatch(), qPrintable(word));
}

void TestLoremIpsum::classicSentence()
{
    QCOMPARE(LoremIpsum::generate(LoremUnit::sentences, 1, true),
             QString("Lorem ipsum dolor sit amet, consectetur adipiscing elit."));
}

void TestLoremIpsum::paragraphs()
{
    // The fixed seed makes a failure repeatable. The generator lives outside the loop, so the
    // rounds continue one sequence instead of repeating the same text.
    QRandomGenerator random(42);
    for (int round = 0; round < 20; ++round) {
        const QString text = LoremIpsum::generate(LoremUnit::paragraphs, 3, true, random);
        const QStringList paragraphs = text.split("\n\n");
        QCOMPARE(paragraphs.size(), 3);
        QVERIFY(paragraphs[0].startsWith(LoremIpsum::classicSentence() + ' '));
        for (int p = 0; p < 3; ++p) {
            QVERIFY(!paragraphs[p].contains('\n'));
            QString body = paragraphs[p];
            // The classic sentence and its space are cut off because its length is fixed and not
            // random. The count below adds it back, so three remaining sentences give 3 + 1 = 4,
            // the lower bound.
            if (p == 0)
                body = body.mid(LoremIpsum::classicSentence().size() + 1);
            const QStringList sentences = body.split(". ");
            const int expected = sentences.size() + (p == 0 ? 1 : 0);
            QVERIFY2(expected >= 4 && expected <= 7, qPrintable(paragraphs[p]));
            for (const QString &sentence : sentences) {
                const int n = int(words(sentence).size());
                QVERIFY2(n >= 7 && n <= 16, qPrintable(sentence));
            }
        }
    }
}

void TestLoremIpsum::sentencesWithoutOpening()
{
    QRandomGenerator random(7);
    const QString text = LoremIpsum::generate(LoremUnit::sentences, 50, false, random);
    // One capitalised word plus 6 to 15 lower-case words gives the same 7 to 16 words that
    // paragraphs() expects.
    static const QRegularExpression sentence("[A-Z][a-z]*(?: [a-z]+){6,15}\\.");
    const QStringList parts = text.split(". ");
    QCOMPARE(parts.size(), 50);
    for (QString part : parts) {
        // Splitting on a full stop and space removes the stop from all parts but the last, so it
        // is put back before matching.
        if (!part.endsWith('.'))
            part += '.';
        // The pattern has no anchors; comparing the captured length with the whole part turns it
        // into a full match.
        QVERIFY2(sentence.match(part).capturedLength() == part.size(), qPrintable(part));
    }
    QVERIFY(!text.startsWith("Lorem ipsum dolor sit amet,"));
}

void TestLoremIpsum::wordsWithoutOpening()
{
    const QString text = LoremIpsum::generate(LoremUnit::words, 200, false);
    QCOMPARE(words(text).size(), 200);
    QVERIFY(!text.contains('.'));
    QCOMPARE(text, text.toLower());
}

void TestLoremIpsum::emptyAndNegativeCounts_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("count");
    for (const int count : {0, -5}) {
        QTest::addRow("paragraphs %d", count) << int(LoremUnit::paragraphs) << count;
        QTest::addRow("sentences %d", count) << int(LoremUnit::sentences) << count;
        QTest::addRow("words %d", count) << int(LoremUnit::words) << count;
    }
}

void TestLoremIpsum::emptyAndNegativeCounts()
{
    QFETCH(int, unit);
    QFETCH(int, count);
    QCOMPARE(LoremIpsum::generate(LoremUnit(unit), count, true), QString());
}

void TestLoremIpsum::labels()
{
    QCOMPARE(label(LoremUnit::paragraphs), QString("Paragraphs"));
    QCOMPARE(label(LoremUnit::sentences), QString("Sentences"));
    QCOMPARE(label(LoremUnit::words), QString("Words"));
}

QTEST_APPLESS_MAIN(TestLoremIpsum)
#include "tst_loremipsum.moc"
