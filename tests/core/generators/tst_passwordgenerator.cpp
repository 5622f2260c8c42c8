/*
 * Tests password generation from a PasswordOptions value, which chooses the character sets and
 * length and also computes the entropy. Options that can't be met must throw a ToolException. As
 * the output is random, the generator is checked through properties that hold for any result,
 * repeated over many rounds: one character from every set, no look-alikes, and full use of the
 * pool. Entropy and its strength label are compared with fixed values.
 */
#include "core/errors/ToolException.h"
#include "core/generators/PasswordGenerator.h"

#include <QSet>
#include <QtTest>

using namespace dexaro;

class TestPasswordGenerator : public QObject
{
    Q_OBJECT

private slots:
    void rejectsImpossibleOptions_data();
    void rejectsImpossibleOptions();
    void shortestPasswordHasOneOfEachSet();
    void excludesSimilarCharacters();
    void drawsFromTheWholePool();
    void entropyAndStrength_data();
    void entropyAndStrength();
};

void TestPasswordGenerator::rejectsImpossibleOptions_data()
{
    QTest::addColumn<PasswordOptions>("options");
    QTest::addColumn<QString>("message");
    PasswordOptions none;
    none.lowercase = none.uppercase = none.digits = none.symbols = false;
    QTest::newRow("no set") << none << "Select at least one character type.";
    // The default options have all four sets switched on, so a length of 3 can't hold one
    // character of each.
    PasswordOptions tooShort;
    tooShort.length = 3;
    QTest::newRow("shorter than the sets")
        << tooShort << "Length must be at least 4 to include every selected type.";
    // Two sets are left after the lines below, which shows that the minimum in the message follows
    // the selection.
    PasswordOptions twoSets = tooShort;
    twoSets.length = 1;
    twoSets.symbols = twoSets.digits = false;
    QTest::newRow("two sets, length 1")
        << twoSets << "Length must be at least 2 to include every selected type.";
}

void TestPasswordGenerator::rejectsImpossibleOptions()
{
    QFETCH(PasswordOptions, options);
    QFETCH(QString, message);
    try {
        PasswordGenerator::generate(options);
        QFAIL("generate accepted the options");
    } catch (const ToolException &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestPasswordGenerator::shortestPasswordHasOneOfEachSet()
{
    PasswordOptions options;
    options.length = 4;
    const QStringList sets = options.sets();
    // The generator is random, so one lucky password proves little; 200 rounds make an occasional
    // omission likely to show.
    for (int round = 0; round < 200; ++round) {
        const QString password = PasswordGenerator::generate(options);
        QCOMPARE(password.size(), 4);
        for (const QString &set : sets) {
            const auto inSet =
                std::count_if(password.begin(), password.end(), [&](QChar c) { return set.contains(c); });
            // With four characters and four sets, one from each leaves no room for more. An exact
            // count of 1 also requires that the sets don't overlap.
            QCOMPARE(inSet, 1);
        }
    }
}

void TestPasswordGenerator::excludesSimilarCharacters()
{
    PasswordOptions options;
    options.excludeSimilar = true;
    options.length = 128;
    const QStringList sets = options.sets();
    QCOMPARE(sets.size(), 4);
    // Lower case loses i, l and o (26 to 23), upper case L and O (26 to 24), digits 0 and 1 (10 to
    // 8), and the symbols lose the vertical bar.
    QCOMPARE(sets[0].size(), 23);
    QCOMPARE(sets[1].size(), 24);
    QCOMPARE(sets[2].size(), 8);
    QCOMPARE(sets[3].size(), 27);
    for (int round = 0; round < 50; ++round) {
        const QString password = PasswordGenerator::generate(options);
        for (const QChar c : QStringLiteral("il1Lo0O|"))
            QVERIFY2(!password.contains(c), qPrintable(password));
    }
}

void TestPasswordGenerator::drawsFromTheWholePool()
{
    // 100 passwords of 128 characters: missing any of the 90 characters by
    // chance is astronomically unlikely, so a gap means a skipped pool entry.
    const PasswordOptions options{.length = 128};
    QSet<QChar> seen;
    for (int round = 0; round < 100; ++round) {
        for (const QChar c : PasswordGenerator::generate(options))
            seen.insert(c);
    }
    const QString pool = options.sets().join(QString());
    // 26 lower-case letters, 26 upper-case, 10 digits and 28 symbols.
    QCOMPARE(pool.size(), 90);
    // Set equality works in both directions: no pool character was missed, and nothing outside the
    // pool turned up.
    QCOMPARE(seen, QSet<QChar>(pool.begin(), pool.end()));
}

void TestPasswordGenerator::entropyAndStrength_data()
{
    QTest::addColumn<PasswordOptions>("options");
    QTest::addColumn<int>("roundedBits");
    QTest::addColumn<QString>("strength");
    // Entropy is length times log2 of the pool size: 20 characters from a pool of 90 give 20 ×
    // 6.49 = 129.8, rounded to 130.
    QTest::newRow("defaults") << PasswordOptions{} << 130 << "Very strong";
    QTest::newRow("digits, length 4") << PasswordOptions{4, false, false, true, false, false} << 13 << "Weak";
    QTest::newRow("lower, length 10")
        << PasswordOptions{10, true, false, false, false, false} << 47 << "Fair";
    // 62 characters give about 5.95 bits apiece, so 14 of them come to 83.4.
    QTest::newRow("letters and digits, 14")
        << PasswordOptions{14, true, true, true, false, false} << 83 << "Strong";
    // With no set chosen the pool is empty, and log2 of 0 is minus infinity; the result has to be
    // 0 even so.
    QTest::newRow("nothing") << PasswordOptions{20, false, false, false, false, false} << 0 << "Weak";
}

void TestPasswordGenerator::entropyAndStrength()
{
    QFETCH(PasswordOptions, options);
    QFETCH(int, roundedBits);
    QFETCH(QString, strength);
    QCOMPARE(qRound(options.entropyBits()), roundedBits);
    // The label is taken from the unrounded bits; rounding serves only the comparison above.
    QCOMPARE(PasswordGenerator::strength(options.entropyBits()), strength);
}

QTEST_APPLESS_MAIN(TestPasswordGenerator)
#include "tst_passwordgenerator.moc"
