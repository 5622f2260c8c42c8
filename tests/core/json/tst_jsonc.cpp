// Comments and trailing commas, and the writer's key sorting and ASCII output.
#include "core/json/JsonTools.h"

#include <QTest>

using namespace dexaro;

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
// row. Inputs go through parse, parseCommented or format, and results are compared as exact text,
// so a change in spacing, escaping or error wording in JsonTools shows up here.
class TestJsonc : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void errors_data();
    void errors();
    void strictStaysStrict_data();
    void strictStaysStrict();
    void commentsKeptInPlace_data();
    void commentsKeptInPlace();
    void formattedOutputReparses();
    void minifyDropsComments();
    void sortKeys_data();
    void sortKeys();
    void asciiOnly_data();
    void asciiOnly();
};

namespace {

// Reduces a text to its compact form, so two inputs that differ only in whitespace, comments or
// trailing commas compare equal. The parsed document is a temporary that lives until the end of
// the full expression, which covers the serialize call.
QString minified(const QString &text, JsonDialect dialect)
{
    return JsonTools::serialize(*JsonTools::parse(text, dialect));
}

// Joins the parts with line feeds and adds none after the last, so expected texts must not end in
// a line break either.
QString lines(std::initializer_list<const char *> parts)
{
    QStringList list;
    for (const char *part : parts)
        list.append(QString::fromUtf8(part));
    return list.join(QLatin1Char('\n'));
}

} // namespace

// Each input, read with comments allowed, is the same document as `expected`.
void TestJsonc::accepted_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The columns are declared as QString and Qt Test checks the type of each value streamed in,
    // so the plain literals are converted here.
    auto row = [](const char *name, const char *input, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(input) << QString::fromUtf8(expected);
    };
    row("line comment before root", "// hi\n[1]", "[1]");
    row("block comment before root", "/* hi */[1]", "[1]");
    row("comment after root", "[1] // end", "[1]");
    // The end of the input closes a line comment just as a line break does.
    row("comment after root without line end", "[1]//", "[1]");
    row("comment after open", "[ // a\n1]", "[1]");
    row("comment before value", "[/* a */1]", "[1]");
    row("comment before comma", "[1 /* a */, 2]", "[1,2]");
    row("comment after comma", "[1, // a\n 2]", "[1,2]");
    row("comment before close", "[1\n// a\n]", "[1]");
    row("comment between key and colon", "{\"a\" /* x */ : 1}", "{\"a\":1}");
    row("comment between colon and value", "{\"a\": // x\n 1}", "{\"a\":1}");
    row("comment in empty object", "{ /* nothing */ }", "{}");
    row("comment in empty array", "[\n// nothing\n]", "[]");
    row("nested containers", "{\"a\": [ {/*1*/\"b\": [ /*2*/ ] /*3*/ } ] }", "{\"a\":[{\"b\":[]}]}");
    row("block comment across lines", "[1, /* one\n two\n */ 2]", "[1,2]");
    // The star and slash with a space between them do not close the comment; only the adjacent
    // pair before the 1 does.
    row("block comment holding slashes and stars", "[/* // * / ** */1]", "[1]");
    // The second opening mark is plain comment text. A reader that counted nesting would wait for
    // another close and swallow the 1 and the bracket.
    row("block comments do not nest", "[/* /* */1]", "[1]");
    // A carriage return with no line feed must end the comment, or the 2 and the closing bracket
    // would be lost in it.
    row("line comment ending in carriage return", "[1, // a\r2]", "[1,2]");
    row("comment marks inside strings", "[\"// no\", \"/* no */\"]", "[\"// no\",\"/* no */\"]");
    row("trailing comma in array", "[1,2,]", "[1,2]");
    row("trailing comma in object", "{\"a\":1,}", "{\"a\":1}");
    row("trailing comma then comment", "[1, // last\n]", "[1]");
    row("trailing comma nested", "[[1,],{\"a\":[],},]", "[[1],{\"a\":[]}]");
    row("comments only around scalar", "/*a*/ 7 //b", "7");
}

void TestJsonc::accepted()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(minified(input, JsonDialect::comments), expected);
    // The recording parse accepts exactly the same.
    QCOMPARE(JsonTools::serialize(*JsonTools::parseCommented(input).root), expected);
}

// Lines and columns count from 1. An unterminated comment is reported where it opens, not where
// the input ends: in the first row the slash is the fifth character, hence column 5.
void TestJsonc::errors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    auto row = [](const char *name, const char *input, const char *message) {
        QTest::newRow(name) << QString::fromUtf8(input) << QString::fromUtf8(message);
    };
    row("unterminated block", "[1, /* open", "Unterminated comment at line 1, column 5");
    // The final star has no slash after it, so the comment is still open.
    row("unterminated block on a later line", "{\n  \"a\": 1 /* x *",
        "Unterminated comment at line 2, column 10");
    row("unterminated before root", "/*", "Unterminated comment at line 1, column 1");
    row("close without open", "[1] */", "Unexpected content after JSON value at line 1, column 5");
    row("lone slash", "[1, / 2]", "Unexpected character at line 1, column 5");
    // The position is the end of the input: the second line has seven characters, so column 8 is
    // one past them.
    row("only comments", "// a\n/* b */", "Input is empty at line 2, column 8");
    // The message depends on what follows the second comma. Before a closing bracket it is a
    // surplus trailing comma; before another value, as in the row with a 2, it is a missing value.
    // The column is that of the second comma in both cases.
    row("second trailing comma", "[1,,]", "Only one trailing comma is allowed at line 1, column 4");
    // The search for the closing bracket has to pass over the comment and the line break after the
    // second comma.
    row("second trailing comma with comment", "[1, /* x */ , // y\n]",
        "Only one trailing comma is allowed at line 1, column 13");
    row("double comma inside", "[1,,2]", "Expected a value before ',' at line 1, column 4");
    // A trailing comma needs an item before it, so a comma straight after the opening bracket is a
    // missing value.
    row("comma before nothing in array", "[,]", "Expected a value before ',' at line 1, column 2");
    row("comma before first item", "[,1]", "Expected a value before ',' at line 1, column 2");
    row("comma before nothing in object", "{,}", "Expected a property before ',' at line 1, column 2");
    // Objects report a second comma before the closing brace as a missing property, unlike arrays,
    // which have a message of their own for it.
    row("double comma in object", "{\"a\":1,,}", "Expected a property before ',' at line 1, column 8");
    row("missing value after colon", "{\"a\":,}", "Expected a value before ',' at line 1, column 6");
    row("trailing comma at top level", "1,", "Unexpected content after JSON value at line 1, column 2");
    // The bracket belongs to the comment, so the array is still open at the end of the seven
    // characters, at column 8.
    row("comment hides the closing bracket", "[1 // ]", "Unterminated array at line 1, column 8");
}

void TestJsonc::errors()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    // The plain and the recording parse must fail with the same message at the same position.
    for (bool recording : {false, true}) {
        try {
            if (recording)
                JsonTools::parseCommented(input);
            else
                JsonTools::parse(input, JsonDialect::comments);
            // Reached only when the parse threw nothing.
            QFAIL("no error");
        } catch (const JsonParseException &e) {
            QCOMPARE(e.message(), message);
        }
    }
}

// Without the option comments and trailing commas fail as before.
void TestJsonc::strictStaysStrict_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("line comment") << QStringLiteral("// a\n1")
                                  << QStringLiteral("Unexpected character at line 1, column 1");
    // After a value the strict parser looks for a comma or a bracket, so the same slash gives
    // another message here than at the start of a value.
    QTest::newRow("block comment") << QStringLiteral("[1 /* a */]")
                                   << QStringLiteral("Expected ',' or ']' at line 1, column 4");
    // The error points at the bracket, where a value was due after the comma, and not at the
    // comma.
    QTest::newRow("trailing comma") << QStringLiteral("[1,]")
                                    << QStringLiteral("Unexpected character at line 1, column 4");
}

void TestJsonc::strictStaysStrict()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    // Covers the default argument, the explicit strict dialect and format with a dialect left
    // unset. The std::function wrappers give the three lambdas one common type, which the braced
    // list needs.
    for (const auto &parse : {std::function<void()>([&] { JsonTools::parse(input); }),
                              std::function<void()>([&] { JsonTools::parse(input, JsonDialect::strict); }),
                              std::function<void()>([&] {
                                  // Only the indent is given, so the dialect keeps its default,
                                  // which must be strict.
                                  JsonTools::format(input, JsonFormatOptions{QStringLiteral("  ")});
                              })}) {
        try {
            parse();
            QFAIL("no error");
        } catch (const JsonParseException &e) {
            QCOMPARE(e.message(), message);
        }
    }
}

// Where each comment lands when a commented document is formatted:
// own-line comments stay on their own line before the next member (or the
// closing bracket), same-line comments stay after their value and its comma,
// a comment after an opening bracket stays on its line, and comments inside
// a member move to their own line before it.
void TestJsonc::commentsKeptInPlace_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // In the list, the comment before 3 shares a line with 2, so it lands after the comma of 2.
    // The trailing commas after 3 and true are dropped. The object "empty" has no members but
    // stays open over two lines, because its comment follows the brace and would hide a closing
    // brace on the same line.
    QTest::newRow("settings file")
        << lines({"// Editor settings", "{ // main", "  /* font */ \"font\": \"Mono\", // face",
                  "\"size\":12,", "  \"list\": [1, 2, /* two */ 3,], // numbers", "  \"empty\": { // none",
                  "  },", "  \"k\" /* odd */ : /* spot */ true,", "  // closing note", "}", "// after"})
        << lines({"// Editor settings", "{ // main", "  /* font */", "  \"font\": \"Mono\", // face",
                  "  \"size\": 12,", "  \"list\": [", "    1,", "    2, /* two */", "    3",
                  "  ], // numbers", "  \"empty\": { // none", "  },", "  /* odd */", "  /* spot */",
                  "  \"k\": true", "  // closing note", "}", "// after"});
    QTest::newRow("comment after last value")
        << lines({"[", "  1 // one", "]"}) << lines({"[", "  1 // one", "]"});
    QTest::newRow("empty array with own-line comment")
        << lines({"[", "  // nothing yet", "]"}) << lines({"[", "  // nothing yet", "]"});
    // A block comment ahead of the root moves to its own line, while the one behind it stays on
    // the line of the value.
    QTest::newRow("scalar root with comments")
        << QStringLiteral("/* a */ 1 // b") << lines({"/* a */", "1 // b"});
    // The second line of the comment keeps its own five spaces; the writer must not indent it
    // again.
    QTest::newRow("multi-line block kept verbatim")
        << lines({"{", "  /* one", "     two */", "  \"a\": 1", "}"})
        << lines({"{", "  /* one", "     two */", "  \"a\": 1", "}"});
    QTest::newRow("deep nesting") << QStringLiteral("{\"a\":{\"b\":[ // x\n1]}}")
                                  << lines({"{", "  \"a\": {", "    \"b\": [ // x", "      1", "    ]", "  }",
                                            "}"});
}

void TestJsonc::commentsKeptInPlace()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // Only the indent is set by the braces; without the dialect on the next line format would
    // reject the comments.
    JsonFormatOptions options{QStringLiteral("  ")};
    options.dialect = JsonDialect::comments;
    QCOMPARE(JsonTools::format(input, options), expected);
    // Formatting is stable: the output formats to itself.
    QCOMPARE(JsonTools::format(expected, options), expected);
}

// Whatever the comments, the output is the same document again.
void TestJsonc::formattedOutputReparses()
{
    // Numbered comments fill the gaps around brackets, keys, colons, values and commas, including
    // those next to the two trailing commas. Numbers 11 and 12 are line comments, so the writer
    // has to break the line after them or the following tokens would vanish.
    const QString input = lines({"/*0*/{/*1*/\"a\"/*2*/:/*3*/[/*4*/1/*5*/,/*6*/2/*7*/,/*8*/]/*9*/,/*10*/",
                                 "\"b\" // 11", ": {}, // 12", "}/*13*/"});
    JsonFormatOptions options{QStringLiteral("\t")};
    options.dialect = JsonDialect::comments;
    const QString formatted = JsonTools::format(input, options);
    // Comparing compact forms leaves the comments out, so this checks the values alone; the loop
    // below looks for the comments.
    QCOMPARE(minified(formatted, JsonDialect::comments), minified(input, JsonDialect::comments));
    for (int i = 0; i <= 13; ++i)
        QVERIFY2(formatted.contains(QStringLiteral("/*%1*/").arg(i)) ||
                     formatted.contains(QStringLiteral("// %1").arg(i)),
                 qPrintable(QStringLiteral("comment %1 lost:\n%2").arg(i).arg(formatted)));
}

void TestJsonc::minifyDropsComments()
{
    // With no indent set the output is a single line, where a kept line comment would hide the
    // closing brace.
    JsonFormatOptions options;
    options.dialect = JsonDialect::comments;
    QCOMPARE(JsonTools::format(QStringLiteral("// a\n{\"a\": [1, /* b */ 2,], // c\n}"), options),
             QStringLiteral("{\"a\":[1,2]}"));
}

void TestJsonc::sortKeys_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Objects inside arrays are sorted too, but the array elements 3 and 1 stay as they were.
    QTest::newRow("recursive, arrays keep order")
        << QStringLiteral("{\"b\":[{\"z\":1,\"y\":2},3,1],\"a\":{\"d\":0,\"c\":0}}")
        << QStringLiteral("{\"a\":{\"c\":0,\"d\":0},\"b\":[{\"y\":2,\"z\":1},3,1]}");
    // Equal keys need a stable sort: the values of "a" stay 3, 1, 2 and are neither merged nor
    // ordered by value.
    QTest::newRow("duplicates stay in source order")
        << QStringLiteral("{\"b\":1,\"a\":3,\"b\":2,\"a\":1,\"a\":2}")
        << QStringLiteral("{\"a\":3,\"a\":1,\"a\":2,\"b\":1,\"b\":2}");
    // The empty key comes first, then 1 (0x31), B (0x42), underscore (0x5F) and a (0x61).
    QTest::newRow("code point order: upper case, digits, empty key")
        << QStringLiteral("{\"a\":1,\"B\":2,\"1\":3,\"\":4,\"_\":5}")
        << QStringLiteral("{\"\":4,\"1\":3,\"B\":2,\"_\":5,\"a\":1}");
    // U+FF5E (one unit) sorts before U+1F600 (a surrogate pair), though
    // code-unit order would put the pair's high surrogate 0xD83D first.
    QTest::newRow("astral after the end of the first plane")
        << QStringLiteral("{\"\U0001F600\":1,\"\uFF5E\":2,\"\u00E9\":3}")
        << QStringLiteral("{\"\u00E9\":3,\"\uFF5E\":2,\"\U0001F600\":1}");
    QTest::newRow("prefix first") << QStringLiteral("{\"ab\":1,\"a\":2}")
                                  << QStringLiteral("{\"a\":2,\"ab\":1}");
}

void TestJsonc::sortKeys()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    JsonFormatOptions options;
    options.sortKeys = true;
    QCOMPARE(JsonTools::format(input, options), expected);
    // Indented output holds the same order.
    options.indent = QStringLiteral("  ");
    // Parsing and serializing again strips the indentation, so one expected string serves both
    // layouts.
    QCOMPARE(JsonTools::serialize(*JsonTools::parse(JsonTools::format(input, options))), expected);
}

void TestJsonc::asciiOnly_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // U+007F is below 0x80 and stays as it is, the tab keeps its short escape, and the hex digits
    // of new escapes are lower case.
    QTest::newRow("latin and controls")
        << QStringLiteral("[\"\u00E9\\t\\\"x\u007F\"]") << QStringLiteral("[\"\\u00e9\\t\\\"x\u007F\"]");
    // 0x1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    QTest::newRow("astral as a surrogate pair")
        << QStringLiteral("\"\U0001F600\"") << QStringLiteral("\"\\ud83d\\ude00\"");
    // A high surrogate with no partner is kept as one escape, neither replaced nor joined with the
    // x.
    QTest::newRow("lone surrogate stays escaped")
        << QStringLiteral("\"\\ud800x\"") << QStringLiteral("\"\\ud800x\"");
    QTest::newRow("keys too") << QStringLiteral("{\"\u00FC\":\"\u4E2D\"}")
                              << QStringLiteral("{\"\\u00fc\":\"\\u4e2d\"}");
    QTest::newRow("plain ASCII unchanged")
        << QStringLiteral("{\"a/b\":\"c\"}") << QStringLiteral("{\"a/b\":\"c\"}");
}

void TestJsonc::asciiOnly()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    JsonFormatOptions options;
    options.asciiOnly = true;
    const QString output = JsonTools::format(input, options);
    QCOMPARE(output, expected);
    // Holds for the whole output, keys included, whatever the expected column says.
    for (QChar c : output)
        QVERIFY(c.unicode() < 0x80);
    // The same strings come back.
    QCOMPARE(JsonTools::serialize(*JsonTools::parse(output)), JsonTools::serialize(*JsonTools::parse(input)));
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestJsonc)
#include "tst_jsonc.moc"
