/*
 * Checks what JsonTools::parse accepts, what it keeps and how it reports a failure. Bad inputs are
 * compared with the full message of the JsonParseException, including line and column, both
 * counted from 1. Good inputs are read back through the value tree to show that number spelling,
 * duplicate members and decoded strings survive. The last tests cover the limit of 512 nested
 * containers and a document that is used after its source text is gone.
 */
#include "core/json/JsonTools.h"

#include <QTest>

using namespace dexaro;

class TestJsonParser : public QObject
{
    Q_OBJECT

private slots:
    void errors_data();
    void errors();
    void numbersKeepTheirText_data();
    void numbersKeepTheirText();
    void duplicateKeysKeptInOrder();
    void stringEscapes_data();
    void stringEscapes();
    void byteOrderMark();
    void nestingGuard_data();
    void nestingGuard();
    void deepGarbageFailsCleanly();
    void documentOutlivesSourceText();
};

void TestJsonParser::errors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    auto row = [](const char *name, const QString &input, const char *message) {
        QTest::newRow(name) << input << QString::fromUtf8(message);
    };
    row("empty", "", "Input is empty at line 1, column 1");
    row("whitespace", "  \n", "Input is empty at line 2, column 1");
    // The skipped mark still takes up column 1, which puts the x in column 2.
    row("bom then x", QStringLiteral("\uFEFFx"), "Unexpected character at line 1, column 2");
    row("leading zero", "01", "Numbers cannot have leading zeros at line 1, column 2");
    // At the end of input the column is one past the last character.
    row("lone minus", "-", "Invalid number at line 1, column 2");
    row("minus letter", "-a", "Invalid number at line 1, column 2");
    row("point", "1.", "Expected digits after decimal point at line 1, column 3");
    row("exponent", "1e+", "Expected digits in exponent at line 1, column 4");
    row("exponent letter", "1Ex", "Expected digits in exponent at line 1, column 3");
    row("trailing comma object", "{\"a\":1,}", "Expected a quoted property name at line 1, column 8");
    row("trailing comma array", "[1,]", "Unexpected character at line 1, column 4");
    // With no item read yet a value is expected, hence a different message from the array below
    // that already holds one. An open brace reports an unterminated object in both cases.
    row("open bracket", "[", "Unexpected end of input at line 1, column 2");
    row("open bracket spaces", "[  ", "Unexpected end of input at line 1, column 4");
    row("open array", "[1", "Unterminated array at line 1, column 3");
    row("open brace", "{", "Unterminated object at line 1, column 2");
    row("open object after member", "{\"a\":1 ", "Unterminated object at line 1, column 8");
    row("missing colon at end", "{\"a\"", "Expected ':' after property name at line 1, column 5");
    row("array separator", "[1 2]", "Expected ',' or ']' at line 1, column 4");
    row("object separator", "{\"a\":1 \"b\":2}", "Expected ',' or '}' at line 1, column 8");
    // An unterminated string is reported at its opening quote, not where the input ran out.
    row("unterminated string", "\"abc", "Unterminated string at line 1, column 1");
    row("backslash at end", "[\"ab\\", "Unterminated string at line 1, column 2");
    row("raw tab", "\"a\tb\"", "Unescaped control character in string at line 1, column 3");
    // The length is passed because the text contains a zero character, at which a conversion
    // without a length would stop.
    row("raw nul", QString::fromUtf16(u"\"a\0b\"", 5),
        "Unescaped control character in string at line 1, column 3");
    // A bad escape is reported at its backslash, column 2, while bad hex digits are reported at
    // the first digit after the u, column 4.
    row("bad escape", "\"\\x\"", "Invalid escape sequence at line 1, column 2");
    row("bad hex", "\"\\u12G4\"", "Invalid \\u escape at line 1, column 4");
    // Number conversions often accept a leading sign, so the four characters have to be checked as
    // hex digits themselves.
    row("signed hex", "\"\\u+123\"", "Invalid \\u escape at line 1, column 4");
    row("short hex", "\"\\u12", "Invalid \\u escape at line 1, column 4");
    // A wrong literal is reported at its first letter. In truex the literal is complete, so the
    // error is the extra content in column 5.
    row("partial literal", "tru", "Expected 'true' at line 1, column 1");
    row("wrong literal", "[nul]", "Expected 'null' at line 1, column 2");
    row("literal then letter", "truex", "Unexpected content after JSON value at line 1, column 5");
    row("two values", "true false", "Unexpected content after JSON value at line 1, column 6");
    row("second line", "{\n  \"a\" 1}", "Expected ':' after property name at line 2, column 7");
    // A carriage return advances the column and does not start a new line.
    row("carriage return counts", "\r\r}", "Unexpected character at line 1, column 3");
    // The emoji takes two UTF-16 units in a QString but one column, so x is in column 6; counting
    // units would give 7.
    row("emoji counts once", QStringLiteral("[\"\U0001F600\" x]"), "Expected ',' or ']' at line 1, column 6");
    row("unexpected character", "@", "Unexpected character at line 1, column 1");
}

void TestJsonParser::errors()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    try {
        JsonTools::parse(input);
        // Reached only when parse returns normally, which would otherwise let a row pass without
        // comparing a message.
        QFAIL("parse should have failed");
    } catch (const JsonParseException &e) {
        QCOMPARE(e.message(), message);
    }
}

// These spellings would be lost in a conversion to double: -0 and 1.0 could change their form, and
// thirty digits exceed its precision.
void TestJsonParser::numbersKeepTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("negative zero") << "-0";
    QTest::newRow("fraction exponent") << "0.5e-7";
    QTest::newRow("thirty digits") << "123456789012345678901234567890";
    QTest::newRow("trailing zero") << "1.0";
    QTest::newRow("upper exponent") << "1E+05";
}

void TestJsonParser::numbersKeepTheirText()
{
    QFETCH(QString, text);
    const JsonValuePtr value = JsonTools::parse(text);
    QVERIFY(value->isNumber());
    QCOMPARE(value->asNumber()->text().toString(), text);
    // At the root the number ends with the input; inside an array its text has to stop before the
    // bracket.
    const JsonValuePtr inArray = JsonTools::parse(QLatin1Char('[') + text + QLatin1Char(']'));
    QCOMPARE(inArray->asArray()->at(0).asNumber()->text().toString(), text);
}

// The tree keeps each member in source order, repeated names included; choosing the last one is
// left to the code that reads it.
void TestJsonParser::duplicateKeysKeptInOrder()
{
    const JsonValuePtr value = JsonTools::parse(QStringLiteral("{\"a\":1,\"b\":[],\"a\":2}"));
    const auto entries = value->asObject()->entries();
    QCOMPARE(entries.size(), 3u);
    QCOMPARE(entries[0].key.toString(), QStringLiteral("a"));
    QCOMPARE(entries[0].value->asNumber()->text().toString(), QStringLiteral("1"));
    QCOMPARE(entries[1].key.toString(), QStringLiteral("b"));
    QVERIFY(entries[1].value->isArray());
    QCOMPARE(entries[2].key.toString(), QStringLiteral("a"));
    QCOMPARE(entries[2].value->asNumber()->text().toString(), QStringLiteral("2"));
}

void TestJsonParser::stringEscapes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "\"abc\""
                           << "abc";
    // Each JSON backslash is doubled for C++ in the input column, while the value column holds the
    // decoded characters.
    QTest::newRow("simple escapes") << "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\""
                                    << "\"\\/\b\f\n\r\t";
    QTest::newRow("runs around escape") << "\"ab\\ncd\""
                                        << "ab\ncd";
    // Two escapes join into a single character beyond 16 bits.
    QTest::newRow("surrogate pair") << "\"\\uD83D\\uDE00\"" << QStringLiteral("\U0001F600");
    // Half a pair is accepted and kept as one unit. The expected text is built from a QChar
    // because a C++ literal cannot name a surrogate.
    QTest::newRow("lone surrogate") << "\"\\uD800\"" << QString(QChar(0xD800));
    QTest::newRow("upper and lower hex") << "\"\\u00e9\\u00C9\"" << QStringLiteral("éÉ");
    QTest::newRow("non-ascii kept") << QStringLiteral("\"größe \U0001F600\"")
                                    << QStringLiteral("größe \U0001F600");
    QTest::newRow("key escapes") << "{\"a\\tb\":0}"
                                 << "a\tb";
}

void TestJsonParser::stringEscapes()
{
    QFETCH(QString, input);
    QFETCH(QString, value);
    const JsonValuePtr parsed = JsonTools::parse(input);
    // asObject gives null for a plain string, so this picks the key for the object row and the
    // string itself for the others.
    if (const JsonObject *object = parsed->asObject())
        QCOMPARE(object->entries()[0].key.toString(), value);
    else
        QCOMPARE(parsed->asString()->toString(), value);
}

void TestJsonParser::byteOrderMark()
{
    QCOMPARE(JsonTools::parse(QStringLiteral("\uFEFF[1]"))->childCount(), 1);
    // Only the first character is skipped; a second one is an ordinary character.
    QVERIFY_THROWS_EXCEPTION(JsonParseException, JsonTools::parse(QStringLiteral("\uFEFF\uFEFF[1]")));
    // Inside a string the mark is ordinary content and stays in the value.
    QCOMPARE(JsonTools::parse(QStringLiteral("\"\uFEFF\""))->asString()->toString(),
             QStringLiteral("\uFEFF"));
}

void TestJsonParser::nestingGuard_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::newRow("512 arrays") << 512 << "["
                                << "]";
    QTest::newRow("513 arrays") << 513 << "["
                                << "]";
    QTest::newRow("512 objects") << 512 << "{\"k\":"
                                 << "}";
    QTest::newRow("513 objects") << 513 << "{\"k\":"
                                 << "}";
}

void TestJsonParser::nestingGuard()
{
    QFETCH(int, depth);
    QFETCH(QString, open);
    QFETCH(QString, close);
    // The innermost container is empty and counts as one level, so depth - 1 openers go around it:
    // depth 3 gives [[[]]].
    const QString text =
        open.repeated(depth - 1) + (open == QLatin1String("[") ? "[]" : "{}") + close.repeated(depth - 1);
    if (depth <= 512) {
        const JsonValuePtr value = JsonTools::parse(text);
        int levels = 1;
        // Each container but the innermost has exactly one child, so following child 0 visits
        // every level; the count starts at 1 for the root.
        for (const JsonValue *node = value.get(); node->childCount() > 0; node = &node->child(0))
            ++levels;
        QCOMPARE(levels, depth);
    } else {
        // The error points at the opener of level 513, after 512 complete ones: column 513 for
        // arrays and 5 * 512 + 1 = 2561 for objects, whose opener has five characters.
        const int column = int(open.size()) * 512 + 1;
        try {
            JsonTools::parse(text);
            QFAIL("parse should have failed");
        } catch (const JsonParseException &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("JSON is nested too deeply at line 1, column %1").arg(column));
        }
    }
}

void TestJsonParser::deepGarbageFailsCleanly()
{
    // 100,000 open brackets must fail with the nesting message, not exhaust the stack.
    QVERIFY_THROWS_EXCEPTION(JsonParseException, JsonTools::parse(QString(100000, QLatin1Char('['))));
    // Objects nest through their member values, so they need the same limit as arrays.
    QVERIFY_THROWS_EXCEPTION(JsonParseException,
                             JsonTools::parse(QStringLiteral("{\"a\":").repeated(100000)));
}

void TestJsonParser::documentOutlivesSourceText()
{
    // Declared outside the block so that it is read after the source string has been overwritten
    // and destroyed. A string and a number are both checked, since either could be held as a view
    // into the text.
    JsonValuePtr value;
    {
        QString text = QStringLiteral("{\"name\":\"Mira\",\"n\":12}");
        value = JsonTools::parse(text);
        text.fill(QLatin1Char('x')); // the editor's copy changes; the document must not
    }
    QCOMPARE(value->asObject()->entries()[0].value->asString()->toString(), QStringLiteral("Mira"));
    QCOMPARE(value->asObject()->entries()[1].value->asNumber()->text().toString(), QStringLiteral("12"));
}

QTEST_APPLESS_MAIN(TestJsonParser)
#include "tst_jsonparser.moc"
