/*
 * Tests the fuzzy matcher on which characters it picks, what it refuses and how it ranks labels.
 * fuzzyMatch returns the chosen positions and a score, fuzzyScore just the score, and both return
 * an empty optional when the pattern doesn't fit. The ranking rows compare two scores instead of
 * fixing numbers, so the weights may be tuned as long as the order holds.
 */
#include "core/fuzzy/FuzzyMatch.h"

#include <QTest>

using namespace dexaro;

class TestFuzzyMatch : public QObject
{
    Q_OBJECT

private slots:
    void matchesAndPositions_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("prefix") << "json"
                                << "JSON Formatter" << QList<int>{0, 1, 2, 3};
        QTest::newRow("word starts") << "jf"
                                     << "JSON Formatter" << QList<int>{0, 5};
        // The letter also occurs at 2 and 3, so taking the first hit from the left would fail; the
        // word start at 5 has to win.
        QTest::newRow("prefers word start over earlier letter") << "f"
                                                                << "Diff Formatter" << QList<int>{5};
        // A capital after a lower-case letter counts as a word start, so "C" at 4 is found without
        // a space before it.
        QTest::newRow("camel case") << "tc"
                                    << "textCompare" << QList<int>{0, 4};
        QTest::newRow("run beats scattered") << "hash"
                                             << "Hash Generator" << QList<int>{0, 1, 2, 3};
        QTest::newRow("case-insensitive") << "JWT"
                                          << "jwt decoder" << QList<int>{0, 1, 2};
        // "Formatter" has an "m" at 8, but the unbroken run at the start of "Minify" must be
        // preferred.
        QTest::newRow("after colon") << "min"
                                     << "JSON Formatter: Minify" << QList<int>{16, 17, 18};
        QTest::newRow("non-ASCII") << "ÉT"
                                   << "état" << QList<int>{0, 1};
        // An empty pattern is a match with no positions, not a refusal.
        QTest::newRow("empty pattern") << ""
                                       << "anything" << QList<int>{};
    }

    void matchesAndPositions()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QList<int>, positions);
        const auto match = fuzzyMatch(pattern, text);
        QVERIFY(match);
        QCOMPARE(match->positions, positions);
        // The two functions must agree on the score, or a list ranked with one would not fit the
        // matches from the other.
        QCOMPARE(fuzzyScore(pattern, text), std::optional<int>(match->score));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Both letters occur in the label, but the only "j" comes before the "t"; pattern order is
        // binding.
        QTest::newRow("out of order") << "tj"
                                      << "JSON Formatter";
        QTest::newRow("missing letter") << "xlsz"
                                        << "JSON to XLSX";
        QTest::newRow("longer than text") << "abcd"
                                          << "abc";
        QTest::newRow("empty text") << "a"
                                    << "";
    }

    void rejects()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QVERIFY(!fuzzyMatch(pattern, text));
        QVERIFY(!fuzzyScore(pattern, text));
    }

    // Ranking is what the palette shows: the better label must score higher.
    void ranking_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("better");
        QTest::addColumn<QString>("worse");
        // "Curl" holds the same unbroken run, but starting inside a word.
        QTest::newRow("prefix over middle") << "url"
                                            << "URL Encode/Decode"
                                            << "Curl helper";
        QTest::newRow("consecutive over scattered") << "base"
                                                    << "Base64 Encode/Decode"
                                                    << "Bad sequence";
        // Both labels match at word starts, with the second letter at 5 in one and at 13 in the
        // other.
        QTest::newRow("initials") << "jv"
                                  << "JSON Viewer"
                                  << "Jwt decoder: verify";
        QTest::newRow("shorter gap") << "qr"
                                     << "QR Code Generator"
                                     << "Query runner";
    }

    void ranking()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, better);
        QFETCH(QString, worse);
        const auto high = fuzzyScore(pattern, better);
        const auto low = fuzzyScore(pattern, worse);
        // The worse label must still match. This also guards the dereferences below.
        QVERIFY(high && low);
        QVERIFY2(*high > *low, qPrintable(QStringLiteral("%1 vs %2").arg(*high).arg(*low)));
    }
};

QTEST_GUILESS_MAIN(TestFuzzyMatch)
#include "tst_fuzzy_match.moc"
