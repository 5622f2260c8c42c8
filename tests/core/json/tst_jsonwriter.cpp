/*
 * Checks the JSON text output of JsonTools and the token list of JsonSyntax against literal
 * expected strings. The same document is sent through the routes that start from text, minify and
 * format, and through those that start from a parsed tree, serialize to a string or to a sink, and
 * these must agree to the character. Escaping and unescaping are tested as inverses, with error
 * messages compared in full. The data slots supply the rows, and the word none in an indent column
 * stands for compact output because an empty indent is a valid case of its own.
 */
#include "core/json/JsonSyntax.h"
#include "core/json/JsonTools.h"

#include <QTest>

using namespace dexaro;

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void serialize_data();
    void serialize();
    void escapedStrings();
    void largeOutputsAgreeOnEveryPath_data();
    void largeOutputsAgreeOnEveryPath();
    void deepDocumentWritesWithoutRecursion();
    void escape_data();
    void escape();
    void escapeReturnsSameText();
    void unescape_data();
    void unescape();
    void tokenize_data();
    void tokenize();
};

void TestJsonWriter::serialize_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("indent"); // "none" for compact output
    QTest::addColumn<QString>("output");

    const QString mixed = QStringLiteral("{ \"b\" : [1 , 2.50, {}], \"a\":[] }");
    QTest::newRow("compact") << mixed << "none"
                             << "{\"b\":[1,2.50,{}],\"a\":[]}";
    QTest::newRow("two spaces") << mixed << "  "
                                << "{\n  \"b\": [\n    1,\n    2.50,\n    {}\n  ],\n  \"a\": []\n}";
    QTest::newRow("tab") << "{\"a\":[1]}"
                         << "\t"
                         << "{\n\t\"a\": [\n\t\t1\n\t]\n}";
    QTest::newRow("four spaces") << "[[true]]"
                                 << "    "
                                 << "[\n    [\n        true\n    ]\n]";
    // An empty indent still gives line breaks and the space after the colon, which sets it apart
    // from compact output.
    QTest::newRow("empty indent") << "{\"a\":[1]}"
                                  << ""
                                  << "{\n\"a\": [\n1\n]\n}";
    // Numbers must keep their source spelling. Going through a double would lose the form of 1E+05
    // and the trailing zero of 1.0.
    QTest::newRow("number spellings") << "[1E+05, -0, 1.0]"
                                      << "none"
                                      << "[1E+05,-0,1.0]";
    // Both members stay, in source order, so the tree can't be a plain map from key to value.
    QTest::newRow("duplicate keys") << "{\"a\":1,\"a\":2}"
                                    << "none"
                                    << "{\"a\":1,\"a\":2}";
    QTest::newRow("scalar root") << " null "
                                 << "  "
                                 << "null";
    QTest::newRow("empty containers indented") << "{\"a\":{},\"b\":[]}"
                                               << "  "
                                               << "{\n  \"a\": {},\n  \"b\": []\n}";
    QTest::newRow("keys escaped") << "{\"a\\\"b\\u0001\":false}"
                                  << "none"
                                  << "{\"a\\\"b\\u0001\":false}";
}

void TestJsonWriter::serialize()
{
    QFETCH(QString, input);
    QFETCH(QString, indent);
    QFETCH(QString, output);
    const JsonValuePtr value = JsonTools::parse(input);
    // Compact text is reached both from the tree and straight from the input, and one expected
    // string holds for both.
    if (indent == QLatin1String("none")) {
        QCOMPARE(JsonTools::serialize(*value), output);
        QCOMPARE(JsonTools::minify(input), output);
    } else {
        QCOMPARE(JsonTools::serialize(*value, indent), output);
        // The row with the empty indent is checked through serialize alone.
        if (!indent.isEmpty())
            QCOMPARE(JsonTools::format(input, indent), output);
    }
}

void TestJsonWriter::largeOutputsAgreeOnEveryPath_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("indent"); // "none" for compact output

    QTest::newRow("few, tab") << 3 << "\t";
    // Indented output longer than the writer's first guess, and well past the
    // size where its buffer asks for huge pages, crossing many sink pieces.
    QTest::newRow("many, two spaces") << 40000 << "  ";
    QTest::newRow("many, compact") << 40000 << "none";
}

// The whole-text and the streamed writer give the same text, and that text is
// the expected layout of every record, however the buffers were grown or cut.
void TestJsonWriter::largeOutputsAgreeOnEveryPath()
{
    QFETCH(int, records);
    QFETCH(QString, indent);

    // One record combines an escaped key, an escaped quote, a non-ASCII letter, a nested array, a
    // number with an exponent and an empty object, so a buffer cut can fall inside any of these.
    const QString record = QStringLiteral("{\"k\\u0001\":\"a\\\"\u00e9\",\"n\":[1,-0.5e3],\"e\":{}}");
    QString layout; // the record as written, at depth 1 of the root array
    // Left empty, this asks serialize for compact output; an empty string inside it would be an
    // indent.
    std::optional<QString> indentText;
    if (indent == QLatin1String("none")) {
        layout = QStringLiteral("{\"k\\u0001\":\"a\\\"\u00e9\",\"n\":[1,-0.5e3],\"e\":{}}");
    } else {
        indentText = indent;
        // The record sits inside the root array, so its braces are at depth one, its members at
        // two and the array elements at three.
        const QString i1 = indent, i2 = indent.repeated(2), i3 = indent.repeated(3);
        layout = i1 + QStringLiteral("{\n") + i2 + QStringLiteral("\"k\\u0001\": \"a\\\"\u00e9\",\n") + i2 +
                 QStringLiteral("\"n\": [\n") + i3 + QStringLiteral("1,\n") + i3 +
                 QStringLiteral("-0.5e3\n") + i2 + QStringLiteral("],\n") + i2 +
                 QStringLiteral("\"e\": {}\n") + i1 + QLatin1Char('}');
    }
    const QString separator = indentText ? QStringLiteral(",\n") : QStringLiteral(",");
    QStringList input(records, record);
    QStringList output(records, layout);
    const QString text = QLatin1Char('[') + input.join(QLatin1Char(',')) + QLatin1Char(']');
    const QString expected = indentText
                                 ? QStringLiteral("[\n") + output.join(separator) + QStringLiteral("\n]")
                                 : QLatin1Char('[') + output.join(separator) + QLatin1Char(']');

    // This route goes from text to text; the two below start from the parsed document.
    QCOMPARE(indentText ? JsonTools::format(text, *indentText) : JsonTools::minify(text), expected);
    const JsonValuePtr document = JsonTools::parse(text);
    QCOMPARE(JsonTools::serialize(*document, indentText), expected);
    QString streamed;
    qsizetype pieces = 0;
    // Pieces are joined in the order of the calls, so a lost, repeated or swapped piece shows up
    // in the comparison.
    JsonTools::serialize(*document, indentText, [&](QStringView piece) {
        streamed += piece;
        ++pieces;
    });
    QCOMPARE(streamed, expected);
    // This sets a lower bound on the number of pieces, so the sink can't be handed the whole text
    // at once. A compact record has 40 characters, which makes 1,640,001 for 40,000 records with
    // their commas and brackets, and the division gives 3. For the row with three records the
    // bound is 0.
    QVERIFY(pieces >= expected.size() / (512 * 1024));
}

void TestJsonWriter::escapedStrings()
{
    const QString value = QStringLiteral("\u0001\t\"\\/é\U0001F600");
    const QString json = QStringLiteral("\"\\u0001\\t\\\"\\\\/é\U0001F600\"");
    // The input spells the slash as an escape and the output has it bare, so minify rewrites
    // strings into the writer's own form. The letter and the emoji stay unescaped.
    QCOMPARE(JsonTools::minify(QStringLiteral("\"\\u0001\\t\\\"\\\\\\/é\U0001F600\"")), json);
    QCOMPARE(JsonTools::parse(json)->asString()->toString(), value);
}

void TestJsonWriter::deepDocumentWritesWithoutRecursion()
{
    const QString text = QString(512, QLatin1Char('[')) + QString(512, QLatin1Char(']'));
    QCOMPARE(JsonTools::minify(text), text);
    const QString indented = JsonTools::format(text, QStringLiteral("  "));
    // Each array that holds another adds a break after its opening bracket and one before its
    // closing bracket. The innermost is empty and stays on one line, which leaves 511 of the 512.
    QCOMPARE(indented.count(QLatin1Char('\n')), 2 * 511);
    QCOMPARE(JsonTools::minify(indented), text);
}

void TestJsonWriter::escape_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("line break") << "\n"
                                << "\\n";
    QTest::newRow("sample") << "He said \"hi\"\tthen left.\nPath: C:\\tools\\dexaro"
                            << "He said \\\"hi\\\"\\tthen left.\\nPath: C:\\\\tools\\\\dexaro";
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once.
    QTest::newRow("controls") << QString::fromUtf16(u"\u0000\u001f\b\f\r", 5) << "\\u0000\\u001f\\b\\f\\r";
    QTest::newRow("untouched") << QStringLiteral("/\u007f\u2028é\U0001F600")
                               << QStringLiteral("/\u007f\u2028é\U0001F600");
    // Half of a surrogate pair passes through unchanged and is not replaced or refused.
    QTest::newRow("lone surrogate kept") << QString(QChar(0xDC00)) << QString(QChar(0xDC00));
}

void TestJsonWriter::escape()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(JsonTools::escape(input), output);
    QCOMPARE(JsonTools::unescape(output), input);
}

void TestJsonWriter::escapeReturnsSameText()
{
    const QString text = QStringLiteral("plain text ").repeated(3);
    // The addresses are compared, not the contents: with nothing to escape, the result must share
    // the buffer of the argument. A copy with equal text would fail.
    QCOMPARE(JsonTools::escape(text).constData(), text.constData());
}

void TestJsonWriter::unescape_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output"); // or the error message
    QTest::addColumn<bool>("fails");
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("bare") << "abc"
                          << "abc" << false;
    QTest::newRow("quoted") << "\"abc\""
                            << "abc" << false;
    QTest::newRow("escape letter") << "a\\nb"
                                   << "a\nb" << false;
    // The input is taken as the contents of a string, so text that would be a JSON number or array
    // comes back as it is.
    QTest::newRow("number") << "123"
                            << "123" << false;
    QTest::newRow("array text") << "[1]"
                                << "[1]" << false;
    // The reported columns fit the input being placed between quotes. A lone quote then reads as
    // three, where the first two form an empty string and the third is the unexpected content in
    // column 3. In the inner quote row, the string closes in column 6 and the h stands in column
    // 7.
    QTest::newRow("one quote") << "\""
                               << "Unexpected content after JSON value at line 1, column 3" << true;
    QTest::newRow("quote then space") << "\"a\" "
                                      << "Unexpected content after JSON value at line 1, column 3" << true;
    QTest::newRow("inner quote") << "say \"hi\""
                                 << "Unexpected content after JSON value at line 1, column 7" << true;
    QTest::newRow("bad escape") << "a\\qb"
                                << "Invalid escape sequence at line 1, column 3" << true;
}

void TestJsonWriter::unescape()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, fails);
    try {
        const QString result = JsonTools::unescape(input);
        // A row marked as failing must not get this far; if it does, the result is shown in the
        // failure.
        QVERIFY2(!fails, qPrintable(result));
        QCOMPARE(result, output);
    } catch (const JsonParseException &e) {
        QVERIFY2(fails, qPrintable(e.message()));
        QCOMPARE(e.message(), output);
    }
}

void TestJsonWriter::tokenize_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<qint32>>("tokens");
    // Tokens come in groups of three: start, end just past the token, and kind. The kinds seen
    // here are 0 for a key, 1 for another string, 2 for a number, 3 for a keyword and 4 for
    // punctuation. The incomplete tru at 7 to 9 and the x at 21 yield no token, while the number
    // before the x still ends at 21.
    QTest::newRow("mixed") << "{\"a\" : tru, \"b\": -1e5x}"
                           << QList<qint32>{0,  1,  4, 1,  4,  0, 5,  6,  4, 10, 11, 4,
                                            12, 15, 0, 15, 16, 4, 17, 21, 2, 22, 23, 4};
    QTest::newRow("keywords") << "[true,null,false]" << QList<qint32>{0, 1,  4,  1, 5,  3,  5, 6,  4,  6, 10,
                                                                      3, 10, 11, 4, 11, 16, 3, 16, 17, 4};
    // The string counts as a key even though its colon is on the next line.
    QTest::newRow("key over line break") << "\"k\"\n:" << QList<qint32>{0, 3, 0, 4, 5, 4};
    // The string ends at the line break, so the 1 on the next line is still recognised as a
    // number.
    QTest::newRow("unterminated string stops at line end") << "\"ab\n1" << QList<qint32>{0, 3, 1, 4, 5, 2};
    QTest::newRow("escaped quote") << "\"a\\\"b\"" << QList<qint32>{0, 6, 1};
    // The backslash is the last character, and the token must end at 3 without stepping over a
    // character that isn't there.
    QTest::newRow("final backslash") << "\"a\\" << QList<qint32>{0, 3, 1};
    QTest::newRow("garbage") << "@# TRUE" << QList<qint32>{};
}

void TestJsonWriter::tokenize()
{
    QFETCH(QString, input);
    QFETCH(QList<qint32>, tokens);
    QCOMPARE(JsonSyntax::tokenize(input), tokens);
}

QTEST_APPLESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
