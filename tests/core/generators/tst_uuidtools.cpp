/*
 * Checks UUID text from UuidTools and the raw ids of UuidV7Generator, which takes its clock as a
 * function. The version 4 cases look at shape, uniqueness and the spread of the variant digit. The
 * version 7 cases mostly feed a fixed or scripted clock, so timestamp bits and ordering can be
 * checked exactly; the last one passes no clock and compares with the current time. The _data
 * slots fill tables that the slots of the same name read row by row.
 */
#include "core/generators/UuidTools.h"
#include "core/generators/UuidV7Generator.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace dexaro;

class TestUuidTools : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void v4IsCanonicalAndUnique();
    void v7Layout();
    void v7OrdersWithinOneMillisecond_data();
    void v7OrdersWithinOneMillisecond();
    void v7FromTheSharedGeneratorSort();
};

void TestUuidTools::formats_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hyphens");
    QTest::addColumn<bool>("uppercase");
    QTest::addColumn<QString>("pattern");
    // The 4 is the version digit. [89ab] is binary 10xx: two fixed variant bits and two free ones.
    const QString lower =
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    QTest::newRow("one, canonical") << 1 << true << false << lower;
    // Without hyphens the version digit follows 12 digits and the variant digit 3 more: 12 + 1 + 3
    // + 1 + 15 = 32.
    QTest::newRow("no hyphens") << 5 << false << false
                                << QStringLiteral("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
    // Upper-casing the pattern turns a-f into A-F; it holds no escapes whose meaning would change.
    QTest::newRow("upper case") << 5 << true << true << lower.toUpper();
    QTest::newRow("thousand") << 1000 << true << false << lower;
    // For a count of 0 the loop in formats() checks nothing, so the size comparison is the whole
    // test.
    QTest::newRow("none") << 0 << true << false << lower;
}

void TestUuidTools::formats()
{
    QFETCH(int, count);
    QFETCH(bool, hyphens);
    QFETCH(bool, uppercase);
    QFETCH(QString, pattern);
    const QRegularExpression exact(QRegularExpression::anchoredPattern(pattern));
    const QStringList uuids = UuidTools::generate(count, hyphens, uppercase);
    QCOMPARE(uuids.size(), count);
    for (const QString &uuid : uuids)
        QVERIFY2(exact.match(uuid).hasMatch(), qPrintable(uuid));
}

void TestUuidTools::v4IsCanonicalAndUnique()
{
    QSet<QString> seen;
    QSet<QChar> variants;
    for (int i = 0; i < 2000; ++i) {
        const QString uuid = UuidTools::v4();
        QCOMPARE(uuid.size(), 36);
        // Index 14 starts the third group (8 + 1 + 4 + 1) and index 19 the fourth.
        QCOMPARE(uuid[14], u'4');
        variants.insert(uuid[19]);
        seen.insert(uuid);
    }
    QCOMPARE(seen.size(), 2000);
    // All four variant digits turn up, so the two free bits are random.
    QCOMPARE(variants, (QSet<QChar>{u'8', u'9', u'a', u'b'}));
}

void TestUuidTools::v7Layout()
{
    // 2026-01-01T00:00:00.123Z in the first 48 bits, version 7, the RFC
    // variant, and random bits that vary.
    const qint64 ms = 1767225600123;
    UuidV7Generator generator([ms] { return ms; });
    QSet<QChar> variants;
    QSet<QString> tails;
    for (int i = 0; i < 200; ++i) {
        const QString uuid = UuidTools::canonical(generator.next().data());
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                     .match(uuid)
                     .hasMatch(),
                 qPrintable(uuid));
        // 48 bits are 12 hex digits, which a hyphen splits after the eighth. remove() edits in
        // place, hence the copy.
        const QString timeHex = QString(uuid).remove(u'-').left(12);
        QCOMPARE(timeHex.toLongLong(nullptr, 16), ms);
        variants.insert(uuid[19]);
        tails.insert(uuid.right(12));
    }
    QCOMPARE(variants, (QSet<QChar>{u'8', u'9', u'a', u'b'}));
    QCOMPARE(tails.size(), 200);
}

void TestUuidTools::v7OrdersWithinOneMillisecond_data()
{
    QTest::addColumn<QList<qint64>>("clock"); // readings, repeated from the last one on
    QTest::addColumn<int>("count");
    QTest::newRow("one millisecond") << QList<qint64>{1000} << 500;
    // More ids than the 12-bit counter holds in one millisecond: the
    // timestamp moves on so the order still holds.
    QTest::newRow("counter spent") << QList<qint64>{1000} << 10000;
    QTest::newRow("clock goes back") << QList<qint64>{5000, 5000, 4000, 3000, 5001, 4999} << 50;
    QTest::newRow("new millisecond each time") << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8} << 8;
}

void TestUuidTools::v7OrdersWithinOneMillisecond()
{
    QFETCH(QList<qint64>, clock);
    QFETCH(int, count);
    qsizetype reading = 0;
    // Past the end of the list the last reading repeats: with six readings, every call from the
    // sixth on gets 4999.
    UuidV7Generator generator([&] { return clock[std::min(reading++, clock.size() - 1)]; });
    QString previous;
    for (int i = 0; i < count; ++i) {
        const QString uuid = UuidTools::canonical(generator.next().data());
        // Fixed-width lower-case hex sorts as text just as the bits sort as a number. The strict
        // comparison also rules out duplicates.
        QVERIFY2(uuid > previous, qPrintable(previous + " then " + uuid));
        QCOMPARE(uuid[14], u'7');
        previous = uuid;
    }
    // The timestamp never runs far ahead of the clock: 10000 ids at 2048 or
    // more per millisecond need at most 5 more milliseconds.
    const qint64 last = QString(previous).remove(u'-').left(12).toLongLong(nullptr, 16);
    // In the row where the clock goes back the peak is 5001, so the last stamp must lie between
    // 5001 and 5006 although the readings end at 4999.
    QVERIFY(last >= *std::max_element(clock.begin(), clock.end()));
    QVERIFY(last <= *std::max_element(clock.begin(), clock.end()) + 5);
}

void TestUuidTools::v7FromTheSharedGeneratorSort()
{
    // With hyphens off, the first 12 characters are the timestamp. Upper-case hex still sorts
    // correctly, as digits precede letters.
    const QStringList uuids = UuidTools::generate(1000, false, true, UuidVersion::v7);
    QStringList sorted = uuids;
    sorted.sort();
    QCOMPARE(uuids, sorted);
    QCOMPARE(QSet<QString>(uuids.begin(), uuids.end()).size(), 1000);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 stamp = uuids.last().left(12).toLongLong(nullptr, 16);
    QVERIFY(qAbs(now - stamp) < 60000);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{12}7[0-9A-F]{3}[89AB][0-9A-F]{15}$"))
                .match(uuids[0])
                .hasMatch());
}

// Runs the slots without a QCoreApplication. The moc include below is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestUuidTools)
#include "tst_uuidtools.moc"
