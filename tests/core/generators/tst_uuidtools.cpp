#include "core/generators/UuidTools.h"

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
};

void TestUuidTools::formats_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hyphens");
    QTest::addColumn<bool>("uppercase");
    QTest::addColumn<QString>("pattern");
    const QString lower =
        QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    QTest::newRow("one, canonical") << 1 << true << false << lower;
    QTest::newRow("no hyphens") << 5 << false << false
                                << QStringLiteral("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}");
    QTest::newRow("upper case") << 5 << true << true << lower.toUpper();
    QTest::newRow("thousand") << 1000 << true << false << lower;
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
        QCOMPARE(uuid[14], u'4');
        variants.insert(uuid[19]);
        seen.insert(uuid);
    }
    QCOMPARE(seen.size(), 2000);
    // All four variant digits turn up, so the two free bits are random.
    QCOMPARE(variants, (QSet<QChar>{u'8', u'9', u'a', u'b'}));
}

QTEST_APPLESS_MAIN(TestUuidTools)
#include "tst_uuidtools.moc"
