/*
 * Checks the scan that finds the first unit of a JSON string needing special treatment, and the
 * copy that stops at that unit, against an expected position worked out independently. The second
 * test then puts the same kinds of unit through JsonTools, so that escaping, minifying and parsing
 * have to agree on them. Qt Test runs each test slot once per row of the slot with the same name
 * plus _data, and QFETCH picks values by column name.
 */
#include "core/json/JsonStringScan.h"
#include "core/json/JsonTools.h"

#include <QTest>

#include <algorithm>

using namespace dexaro;

class TestJsonStringScan : public QObject
{
    Q_OBJECT

private slots:
    void findsAndCopiesUpToFirstSpecial_data();
    void findsAndCopiesUpToFirstSpecial();
    void parserAndWriterAgreeAtEveryPosition_data();
    void parserAndWriterAgreeAtEveryPosition();
};

void TestJsonStringScan::findsAndCopiesUpToFirstSpecial_data()
{
    QTest::addColumn<char16_t>("unit");
    QTest::addColumn<char16_t>("filler");
    QTest::addColumn<bool>("special");

    QTest::newRow("quote") << char16_t(u'"') << char16_t(u'a') << true;
    QTest::newRow("backslash") << char16_t(u'\\') << char16_t(u'a') << true;
    QTest::newRow("nul") << char16_t(0x0000) << char16_t(u'a') << true;
    QTest::newRow("last control") << char16_t(0x001F) << char16_t(u'a') << true;
    // With 0xFFFF as filler, a signed comparison with 0x20 would stop at the filler before
    // reaching the line feed.
    QTest::newRow("line feed among high units") << char16_t(u'\n') << char16_t(0xFFFF) << true;
    QTest::newRow("space") << char16_t(0x0020) << char16_t(u'a') << false;
    // The units 0x21 and 0x23 lie on either side of the quote, 0x22, so a comparison that is off
    // by one or tests a range stops too early here.
    QTest::newRow("neighbours of quote") << char16_t(0x0023) << char16_t(0x0021) << false;
    QTest::newRow("neighbours of backslash") << char16_t(0x005D) << char16_t(0x005B) << false;
    QTest::newRow("delete") << char16_t(0x007F) << char16_t(u'a') << false;
    // Units that read as negative when compared signed.
    QTest::newRow("high units") << char16_t(0x8000) << char16_t(0xFFFF) << false;
    QTest::newRow("low surrogate") << char16_t(0xDC00) << char16_t(0xD83D) << false;
}

// Lengths and positions on both sides of the eight-unit steps.
void TestJsonStringScan::findsAndCopiesUpToFirstSpecial()
{
    QFETCH(char16_t, unit);
    QFETCH(char16_t, filler);
    QFETCH(bool, special);

    // Length 35 makes four steps of eight and a tail of three, and each length is tried with the
    // unit at every index.
    for (int length = 1; length <= 35; ++length) {
        for (int at = 0; at < length; ++at) {
            std::u16string text(std::size_t(length), filler);
            text[std::size_t(at)] = unit;
            if (at + 1 < length)
                text[std::size_t(length - 1)] = u'"'; // a later special must not win
            const char16_t *begin = text.data();
            const char16_t *end = begin + length;
            const char16_t *found = findStringSpecial(begin, end);
            // For length 20 and index 5, a special unit is found at 5, while an ordinary one lets
            // the scan run on to the quote planted at 19. With the unit at index 19 no quote is
            // planted, so an ordinary one gives 20, the end pointer.
            const int expected = special ? at : (at + 1 < length ? length - 1 : length);
            if (found - begin != expected)
                QFAIL(qPrintable(QStringLiteral("length %1, unit at %2: found %3, expected %4")
                                     .arg(length)
                                     .arg(at)
                                     .arg(found - begin)
                                     .arg(expected)));

            // The copy stops at the same unit and stays inside its room.
            constexpr char16_t guard = 0xABCD;
            // The copy may write up to eight units past the stopping point, and the four after
            // that must keep the guard value. If expected is 19, the buffer has 31 units and
            // indexes 27 to 30 are checked.
            std::u16string copy(std::size_t(expected + 8 + 4), guard);
            const char16_t *from = begin;
            char16_t *to = copy.data();
            copyUntilStringSpecial(from, end, to);
            QCOMPARE(from - begin, qsizetype(expected));
            QCOMPARE(to - copy.data(), qsizetype(expected));
            // Only the units before the stop are compared, since the eight after it may hold
            // anything.
            QVERIFY(std::equal(begin, found, copy.data()));
            for (std::size_t i = std::size_t(expected + 8); i < copy.size(); ++i)
                QCOMPARE(copy[i], guard);
        }
    }
}

void TestJsonStringScan::parserAndWriterAgreeAtEveryPosition_data()
{
    QTest::addColumn<QString>("raw");     // the unit as it stands in the value
    QTest::addColumn<QString>("escaped"); // as the writer writes it

    QTest::newRow("quote") << QStringLiteral("\"") << QStringLiteral("\\\"");
    QTest::newRow("backslash") << QStringLiteral("\\") << QStringLiteral("\\\\");
    QTest::newRow("control") << QString(QChar(0x001F)) << QStringLiteral("\\u001f");
    QTest::newRow("non-ascii") << QStringLiteral("\u00e9") << QStringLiteral("\u00e9");
}

// A value holding the unit at any position survives a write and a parse, and
// the same unit unescaped in the source is refused where it stands.
void TestJsonStringScan::parserAndWriterAgreeAtEveryPosition()
{
    QFETCH(QString, raw);
    QFETCH(QString, escaped);

    for (int at = 0; at < 20; ++at) {
        // The fillers add up to 19 units and raw is one unit in each row, so the value is 20 units
        // long wherever the unit stands.
        const QString value = QString(at, QLatin1Char('x')) + raw + QString(19 - at, QLatin1Char('y'));
        const QString json = QLatin1Char('"') + QString(at, QLatin1Char('x')) + escaped +
                             QString(19 - at, QLatin1Char('y')) + QLatin1Char('"');
        // The outer quotes are cut off because escape returns the bare contents of the string.
        QCOMPARE(JsonTools::escape(value), json.mid(1, json.size() - 2));
        QCOMPARE(JsonTools::minify(json), json);
        QCOMPARE(JsonTools::parse(json)->asString()->toString(), value);
        // Of the rows, only the control one enters this branch.
        if (raw.front().unicode() < 0x20) {
            const QString bad = QLatin1Char('"') + value + QLatin1Char('"');
            try {
                JsonTools::parse(bad);
                QFAIL("a raw control character was accepted");
            } catch (const JsonParseException &e) {
                // Columns count from 1 and the opening quote takes the first, so a unit at index 0
                // is reported in column 2.
                QCOMPARE(
                    e.message(),
                    QStringLiteral("Unescaped control character in string at line 1, column %1").arg(at + 2));
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestJsonStringScan)
#include "tst_jsonstringscan.moc"
