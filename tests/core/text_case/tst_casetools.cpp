/*
 * Checks how CaseTools cuts text into words, rewrites it in a chosen case and maps letters without
 * regard to the user's language. Qt Test matches a slot with its _data partner by name, runs the
 * partner first and then calls the slot once per row. QFETCH finds a column by the variable's
 * name, so names and types must agree on both sides. The tests share no state and can run in any
 * order.
 */
#include "core/text_case/CaseTools.h"

#include <QTest>

using namespace dexaro;

class TestCaseTools : public QObject
{
    Q_OBJECT
private slots:
    void words_data();
    void words();
    void convert_data();
    void convert();
    void convertAllMatchesConvert();
    void keepsLineBreaks();
    void rootLocaleMapping_data();
    void rootLocaleMapping();
    void namesRoundTrip();
};

void TestCaseTools::words_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("camel") << "fooBarBaz" << QStringList{"foo", "Bar", "Baz"};
    // The last capital of a run belongs to the lower-case letters after it: XML and Http, not XMLH
    // and ttp.
    QTest::newRow("acronym") << "XMLHttpRequest" << QStringList{"XML", "Http", "Request"};
    QTest::newRow("acronym at end") << "parseURL" << QStringList{"parse", "URL"};
    QTest::newRow("separators") << "  foo_bar-baz.qux  quux "
                                << QStringList{"foo", "bar", "baz", "qux", "quux"};
    // A run of digits is a word of its own, cut off from letters on both sides.
    QTest::newRow("digits") << "utf8Decoder v2" << QStringList{"utf", "8", "Decoder", "v", "2"};
    QTest::newRow("constant") << "MAX_VALUE" << QStringList{"MAX", "VALUE"};
    // An apostrophe between letters is dropped without splitting, so don't gives one word, dont.
    // Around a word it simply vanishes.
    QTest::newRow("apostrophe inside") << "don't stop" << QStringList{"dont", "stop"};
    QTest::newRow("quotes around") << "'quoted'" << QStringList{"quoted"};
    // The combining accent U+0301 stays with its e, and the capital after it still starts a new
    // word.
    QTest::newRow("accents and marks")
        << QString::fromUtf8("Cafe\u0301Ölçü")
        << QStringList{QString::fromUtf8("Cafe\u0301"), QString::fromUtf8("Ölçü")};
    QTest::newRow("greek camel") << QString::fromUtf8("αβγΔέλτα")
                                 << QStringList{QString::fromUtf8("αβγ"), QString::fromUtf8("Δέλτα")};
    // No space or change of case marks these boundaries; a splitter that looked only for those
    // would return one word.
    QTest::newRow("japanese dictionary words")
        << QString::fromUtf8("日本語のテキスト")
        << QStringList{QString::fromUtf8("日本語"), QString::fromUtf8("の"), QString::fromUtf8("テキスト")};
    QTest::newRow("emoji is a separator") << QString::fromUtf8("fire🔥water") << QStringList{"fire", "water"};
    // Text without words must give an empty list, not a list holding one empty string.
    QTest::newRow("only punctuation") << "--- !!" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCaseTools::words()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    QCOMPARE(CaseTools::words(line), words);
}

void TestCaseTools::convert_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("expected");
    const QString request = "XMLHttpRequest";
    QTest::newRow("camel") << request << "camel"
                           << "xmlHttpRequest";
    // An acronym is not kept in capitals: XML is lowered and then capitalised as Xml.
    QTest::newRow("pascal") << request << "pascal"
                            << "XmlHttpRequest";
    QTest::newRow("snake") << request << "snake"
                           << "xml_http_request";
    QTest::newRow("constant") << request << "constant"
                              << "XML_HTTP_REQUEST";
    QTest::newRow("kebab") << request << "kebab"
                           << "xml-http-request";
    QTest::newRow("train") << request << "train"
                           << "Xml-Http-Request";
    QTest::newRow("dot") << request << "dot"
                         << "xml.http.request";
    QTest::newRow("title") << "the quick_brown-fox"
                           << "title"
                           << "The Quick Brown Fox";
    // The whole text is lowered apart from its first letter, yet brownFox is still split in two
    // first.
    QTest::newRow("sentence") << "THE QUICK brownFox"
                              << "sentence"
                              << "The quick brown fox";
    // Lower and upper map the text in place. Going through the word list would lose the comma and
    // the exclamation mark.
    QTest::newRow("lower keeps punctuation") << "Hello, World!"
                                             << "lower"
                                             << "hello, world!";
    QTest::newRow("upper keeps punctuation") << "Hello, World!"
                                             << "upper"
                                             << "HELLO, WORLD!";
    // The digit counts as a word, so beta is the third one and still gets its capital.
    QTest::newRow("digits camel") << "version 2 beta"
                                  << "camel"
                                  << "version2Beta";
    QTest::newRow("snake from constant") << "MAX_RETRY_COUNT"
                                         << "snake"
                                         << "max_retry_count";
    QTest::newRow("camel from kebab") << "background-color"
                                      << "camel"
                                      << "backgroundColor";
    // One ß becomes two letters, so the result can be longer than the input: 6 characters turn
    // into 7.
    QTest::newRow("eszett upper") << QString::fromUtf8("straße") << "constant"
                                  << QString::fromUtf8("STRASSE");
    // As a first letter ß becomes Ss. Plain upper-casing would give SS.
    QTest::newRow("eszett title") << QString::fromUtf8("ßa") << "pascal" << QString::fromUtf8("Ssa");
    // Sigma is lowered to ς at the end of a word and to σ elsewhere, so the mapping has to look at
    // neighbouring letters, in both words here.
    QTest::newRow("final sigma lower")
        << QString::fromUtf8("ΟΔΟΣ ΟΔΟΣ") << "lower" << QString::fromUtf8("οδος οδος");
    // The digraph has a title form, ǅ, which differs from its upper-case form Ǆ.
    QTest::newRow("digraph title") << QString::fromUtf8("ǆungla") << "title" << QString::fromUtf8("ǅungla");
    QTest::newRow("no words") << "***"
                              << "snake"
                              << "";
}

void TestCaseTools::convert()
{
    QFETCH(QString, input);
    QFETCH(QString, caseName);
    QFETCH(QString, expected);
    const std::optional<TextCase> to = textCaseNamed(caseName);
    // On failure QVERIFY leaves the test, so the optional is not dereferenced while empty.
    QVERIFY(to);
    QCOMPARE(CaseTools::convert(input, *to), expected);
}

void TestCaseTools::convertAllMatchesConvert()
{
    // The sample mixes CR LF, LF, a blank line, an acronym, accents and a last line without a
    // break.
    const QString text = QString::fromUtf8("getHTTPResponse code\r\nÄrger über Öl\n\nlast_line-here");
    const QStringList all = CaseTools::convertAll(text);
    // Comparing sizes first keeps the loop's index valid in both lists. Entry i of the result
    // belongs to entry i of textCases().
    QCOMPARE(all.size(), textCases().size());
    for (qsizetype i = 0; i < all.size(); ++i)
        QCOMPARE(all[i], CaseTools::convert(text, textCases()[i].value));
}

void TestCaseTools::keepsLineBreaks()
{
    // Each line is converted on its own and its break is copied as it stands, including a lone CR.
    // No separator may appear across a break or after the last one.
    const QString text = "fooBar\r\nbaz qux\rone_two\n\nlast\n";
    QCOMPARE(CaseTools::convert(text, TextCase::kebab), QString("foo-bar\r\nbaz-qux\rone-two\n\nlast\n"));
    QCOMPARE(CaseTools::convert(text, TextCase::pascal), QString("FooBar\r\nBazQux\rOneTwo\n\nLast\n"));
}

void TestCaseTools::rootLocaleMapping_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    // Root locale: no Turkish rules, so I lowers to i and dotted İ to i + U+0307.
    QTest::newRow("latin I") << "I"
                             << "i"
                             << "I";
    QTest::newRow("dotted capital I")
        << QString::fromUtf8("İ") << QString::fromUtf8("i\u0307") << QString::fromUtf8("İ");
    // Dotless ı goes up to a plain I, which comes down as i, so upper and then lower need not
    // restore the input.
    QTest::newRow("dotless i") << QString::fromUtf8("ı") << QString::fromUtf8("ı") << "I";
    // These letters take two UTF-16 units each; mapping unit by unit would leave them unchanged.
    QTest::newRow("astral") << QString::fromUtf8("𐐨𐐀") << QString::fromUtf8("𐐨𐐨") << QString::fromUtf8("𐐀𐐀");
}

void TestCaseTools::rootLocaleMapping()
{
    QFETCH(QString, input);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QCOMPARE(CaseTools::toLower(input), lower);
    QCOMPARE(CaseTools::toUpper(input), upper);
}

void TestCaseTools::namesRoundTrip()
{
    // Two entries sharing a name would fail here, since a lookup can return only one of their
    // values.
    for (const TextCaseInfo &info : textCases())
        QCOMPARE(textCaseNamed(info.name), std::optional<TextCase>(info.value));
    // The lookup ignores case, but a known name at the start of a longer string is not enough.
    QCOMPARE(textCaseNamed("SNAKE"), std::optional<TextCase>(TextCase::snake));
    QVERIFY(!textCaseNamed("camelcase-ish"));
}

QTEST_APPLESS_MAIN(TestCaseTools)
#include "tst_casetools.moc"
