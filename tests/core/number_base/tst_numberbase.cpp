/*
 * Checks reading and writing whole numbers of any size in bases 2 to 36, and their view as
 * fixed-width two's complement. Most tests parse a text into a BigInteger and format it again, so
 * a wrong result can come from either half; the random test therefore also compares the parsed
 * magnitude with the original 64-bit value. Error cases compare the full message, position
 * included. The last two tests use generated numbers in place of rows.
 */
#include "core/errors/ToolException.h"
#include "core/number_base/NumberBase.h"

#include <QRandomGenerator>
#include <QTest>

using namespace dexaro;

class TestNumberBase : public QObject
{
    Q_OBJECT
private slots:
    void convert_data();
    void convert();
    void errors_data();
    void errors();
    void grouping_data();
    void grouping();
    void twosComplement_data();
    void twosComplement();
    void randomRoundTrips();
    void hugeNumbers();
};

void TestNumberBase::convert_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dec to hex") << "255" << 10 << 16 << "FF";
    QTest::newRow("hex prefix") << "0xff" << 16 << 10 << "255";
    QTest::newRow("hex upper prefix") << "0XdeadBEEF" << 16 << 10 << "3735928559";
    QTest::newRow("binary prefix") << "0b1010" << 2 << 10 << "10";
    QTest::newRow("octal prefix") << "0o777" << 8 << 10 << "511";
    // A prefix is skipped only in the base it belongs to. In base 16 both 0 and b are digits, so
    // this is B1, or 11 * 16 + 1 = 177.
    QTest::newRow("0b is hex digits in base 16") << "0b1" << 16 << 10 << "177";
    // Underscores, spaces and tabs between digits are passed over, in whatever grouping they come.
    QTest::newRow("separators") << "1_000 000\t000" << 10 << 16 << "3B9ACA00";
    QTest::newRow("negative") << "-0x80" << 16 << 10 << "-128";
    QTest::newRow("minus sign with space") << "- 42" << 10 << 2 << "-101010";
    QTest::newRow("plus") << "+7" << 10 << 2 << "111";
    // Zero has no sign on output, even when the input had one.
    QTest::newRow("negative zero") << "-0" << 10 << 16 << "0";
    QTest::newRow("leading zeros") << "000012" << 10 << 10 << "12";
    QTest::newRow("base 36") << "zz" << 36 << 10 << "1295";
    QTest::newRow("to base 36") << "1295" << 10 << 36 << "ZZ";
    QTest::newRow("base 3") << "2101" << 3 << 10 << "64";
    // The magnitude is converted and the sign put in front: 100 = 2 * 49 + 0 * 7 + 2.
    QTest::newRow("to base 7") << "-100" << 10 << 7 << "-202";
    QTest::newRow("to base 32") << "1024" << 10 << 32 << "100";
    // Twenty F digits are 80 bits. Octal takes three at a time from the low end, which gives 26
    // sevens and leaves two bits for the leading 3, and some digits straddle a word boundary.
    QTest::newRow("to octal across limbs")
        << "0xFFFFFFFFFFFFFFFFFFFF" << 16 << 8 << "377777777777777777777777777";
    QTest::newRow("2^64") << "18446744073709551616" << 10 << 16 << "10000000000000000";
    // If digits are produced in groups, a group of zeros below the leading 1 must still be written
    // at full width, or the number would shrink.
    QTest::newRow("chunk boundary") << "1000000000" << 10 << 10 << "1000000000";
}

void TestNumberBase::convert()
{
    QFETCH(QString, input);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QCOMPARE(NumberBase::format(NumberBase::parse(input, from), to), expected);
}

void TestNumberBase::errors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("message");
    // Positions count from 1 over the text as typed. Prefix characters count too, which is why the
    // 2 in 0b102 is at position 5.
    QTest::newRow("digit beyond octal") << "1239" << 8 << "\"9\" at position 4 is not a digit in base 8.";
    QTest::newRow("letter in decimal") << "12a4" << 10 << "\"a\" at position 3 is not a digit in base 10.";
    QTest::newRow("two in binary") << "0b102" << 2 << "\"2\" at position 5 is not a digit in base 2.";
    // When the offending letter belongs to a known prefix, the message also names the base it
    // stands for.
    QTest::newRow("hex prefix in decimal")
        << "0x1F" << 10 << "\"x\" at position 2 is not a digit in base 10. The prefix 0x stands for base 16.";
    QTest::newRow("sign inside") << "12-3" << 10 << "\"-\" at position 3 is not a digit in base 10.";
    // The emoji takes two UTF-16 units, and the message has to quote both, since half of the pair
    // would not be readable.
    QTest::newRow("astral character")
        << QString::fromUtf8("1🙂") << 10
        << QString::fromUtf8("\"🙂\" at position 2 is not a digit in base 10.");
    // Unicode classes this character as a decimal digit, so a check by character class would let
    // it in.
    QTest::newRow("full-width digit") << QString::fromUtf8("１") << 10
                                      << QString::fromUtf8("\"１\" at position 1 is not a digit in base 10.");
    QTest::newRow("sign only") << "-" << 10 << "The number has no digits.";
    QTest::newRow("prefix only") << "0x" << 16 << "The number has no digits.";
    QTest::newRow("separators only") << " _ " << 10 << "The number has no digits.";
    QTest::newRow("base too small") << "1" << 1 << "The base must be between 2 and 36, not 1.";
    QTest::newRow("base too large") << "1" << 37 << "The base must be between 2 and 36, not 37.";
    // One digit over the limit. The message spells out 50,000, so a change to maximumDigits needs
    // a change here as well.
    QTest::newRow("too many digits")
        << QString(NumberBase::maximumDigits + 1, u'1') << 10
        << "The number has more than 50,000 digits; this tool converts up to 50,000.";
}

void TestNumberBase::errors()
{
    QFETCH(QString, input);
    QFETCH(int, base);
    QFETCH(QString, message);
    try {
        NumberBase::parse(input, base);
        // Reached only if parse returns normally; QFAIL then ends the test for this row.
        QFAIL("no error");
    } catch (const ToolException &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestNumberBase::grouping_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("expected");
    // Groups are counted from the right: 1023 is ten ones, so the short group of two comes first.
    QTest::newRow("binary by four") << "1023" << 2 << "11 1111 1111";
    QTest::newRow("decimal by three") << "-1234567" << 10 << "-1 234 567";
    QTest::newRow("octal by three") << "4096" << 8 << "10 000";
    QTest::newRow("hex by four") << "3735928559" << 16 << "DEAD BEEF";
    QTest::newRow("short stays") << "7" << 16 << "7";
}

void TestNumberBase::grouping()
{
    QFETCH(QString, decimal);
    QFETCH(int, base);
    QFETCH(QString, expected);
    const QString grouped = NumberBase::format(NumberBase::parse(decimal, 10), base, true);
    QCOMPARE(grouped, expected);
    // Grouped output reads back as the same number.
    QCOMPARE(NumberBase::format(NumberBase::parse(grouped, base), 10), QString(decimal).remove(u' '));
}

void TestNumberBase::twosComplement_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("asSigned");
    QTest::addColumn<QString>("asUnsigned");
    // A width takes values from the signed minimum up to the unsigned maximum, which for 8 bits
    // means -128 to 255. So -1 and 255 both fit, share the pattern 0xFF and differ only in how it
    // is read back. The rows for -129 and 256 lie just outside.
    QTest::newRow("-1 in 8") << "-1" << 8 << true << "0xFF"
                             << "-1"
                             << "255";
    QTest::newRow("255 in 8") << "255" << 8 << true << "0xFF"
                              << "-1"
                              << "255";
    QTest::newRow("127 in 8") << "127" << 8 << true << "0x7F"
                              << "127"
                              << "127";
    QTest::newRow("-128 in 8") << "-128" << 8 << true << "0x80"
                               << "-128"
                               << "128";
    QTest::newRow("-129 in 8") << "-129" << 8 << false << ""
                               << ""
                               << "";
    QTest::newRow("256 in 8") << "256" << 8 << false << ""
                              << ""
                              << "";
    // A negative number is stored as 2^16 plus the number, here 65536 - 2 = 65534.
    QTest::newRow("-2 in 16") << "-2" << 16 << true << "0xFFFE"
                              << "-2"
                              << "65534";
    QTest::newRow("int32 min") << "-2147483648" << 32 << true << "0x80000000"
                               << "-2147483648"
                               << "2147483648";
    QTest::newRow("int64 min") << "-9223372036854775808" << 64 << true << "0x8000000000000000"
                               << "-9223372036854775808"
                               << "9223372036854775808";
    QTest::newRow("uint64 max") << "18446744073709551615" << 64 << true << "0xFFFFFFFFFFFFFFFF"
                                << "-1"
                                << "18446744073709551615";
    QTest::newRow("2^64") << "18446744073709551616" << 64 << false << ""
                          << ""
                          << "";
    QTest::newRow("int64 min - 1") << "-9223372036854775809" << 64 << false << ""
                                   << ""
                                   << "";
    // The hexadecimal form is padded to the full width, eight digits for 32 bits.
    QTest::newRow("zero") << "0" << 32 << true << "0x00000000"
                          << "0"
                          << "0";
}

void TestNumberBase::twosComplement()
{
    QFETCH(QString, decimal);
    QFETCH(int, bits);
    QFETCH(bool, fits);
    QFETCH(QString, hex);
    QFETCH(QString, asSigned);
    QFETCH(QString, asUnsigned);
    const TwosComplement view = NumberBase::twosComplement(NumberBase::parse(decimal, 10), bits);
    QCOMPARE(view.fits, fits);
    if (!fits) {
        // Only the start of the message is compared. The empty columns of such a row are
        // placeholders and are not checked.
        QVERIFY(view.message.startsWith(QStringLiteral("Does not fit in %1 bits").arg(bits)));
        return;
    }
    QCOMPARE(view.hexadecimal, hex);
    // The length equals the bit count exactly, so leading zeros must be kept and there is no room
    // for a prefix or group spaces.
    QCOMPARE(view.binary.size(), bits);
    QCOMPARE(view.asSigned, asSigned);
    QCOMPARE(view.asUnsigned, asUnsigned);
}

void TestNumberBase::randomRoundTrips()
{
    // Random 64-bit values against the standard library, in every base.
    QRandomGenerator random(22);
    for (int i = 0; i < 2000; ++i) {
        // The shift of 0 to 63 bits spreads the values over all lengths. Without it, nearly all
        // would be close to 64 bits long.
        const quint64 value = random.generate64() >> (random.bounded(64));
        // The upper bound is exclusive, so the bases run from 2 to 36.
        const int base = random.bounded(2, 37);
        // QString::number writes lower-case letters while format writes capitals.
        const QString text = QString::number(value, base).toUpper();
        const BigInteger parsed = NumberBase::parse(text, base);
        QCOMPARE(parsed.magnitude64(), std::optional<std::uint64_t>(value));
        QCOMPARE(NumberBase::format(parsed, base), text);
    }
}

void TestNumberBase::hugeNumbers()
{
    // 2^4000 - 1 in binary is 4000 ones; in hex 1000 Fs; its decimal form
    // read back gives the same number.
    const QString ones(4000, u'1');
    const BigInteger number = NumberBase::parse(ones, 2);
    QCOMPARE(NumberBase::format(number, 16), QString(1000, u'F'));
    const QString decimal = NumberBase::format(number, 10);
    // 4000 * log10(2) is about 1204.1, so the number has 1205 decimal digits.
    QCOMPARE(decimal.size(), 1205);
    QVERIFY(decimal.endsWith(u"9375"_qs)); // 2^4000 ends in ...9376
    QCOMPARE(NumberBase::parse(decimal, 10), number);
    // Neither 10 nor 36 is a power of two, so these conversions can't simply regroup bits as
    // binary to hexadecimal can.
    QCOMPARE(NumberBase::format(NumberBase::parse(NumberBase::format(number, 36), 36), 2), ones);
}

QTEST_APPLESS_MAIN(TestNumberBase)
#include "tst_numberbase.moc"
