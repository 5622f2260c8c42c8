/*
 * Drives the JSON pages (formatter, validator, escape, diff and XLSX export) through their own
 * widgets and checks the texts that come out. A test builds a view, shows it, sets text through a
 * controller or saved field, triggers an option and reads the live result, banner or hint. Values
 * that are ready when the call returns are compared directly, while the QTRY macros poll for those
 * that may come after the event loop has run. Tests that reach a file dialog or the services
 * clipboard create a FakeServices first, so that the view finds it installed. Slots ending in
 * _data supply the rows for the test of the same name.
 */
#include "core/json/JsonTools.h"
#include "tests/ui/kit/FakeServices.h"
#include "ui/json_views/DiffList.h"
#include "ui/json_views/JsonDiffView.h"
#include "ui/json_views/JsonEscapeView.h"
#include "ui/json_views/JsonFormatterView.h"
#include "ui/json_views/JsonToXlsxView.h"
#include "ui/json_views/JsonValidatorView.h"
#include "ui/kit/Kit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace dexaro;

namespace {

// Already in minified form and 93 bytes long, so minifying it must return the same text and a
// saving of 0%. The literal 1.0 also shows that numbers keep their spelling instead of becoming 1.
const QString sample = QStringLiteral(
    R"({"name":"Dexaro","version":1.0,"tags":["json","tools"],"nested":{"active":true,"count":null}})");

// Reads the computed result rather than the text in the output pane, so it does not depend on
// painting. A failure comes back with the prefix "error: ", which lets one string comparison cover
// both outcomes.
QString output(TransformView *view)
{
    const auto &result = view->live()->result();
    return result.value ? *result.value : QStringLiteral("error: ") + result.error.value_or(QString());
}

} // namespace

// QtTest finds the tests through the meta-object, so a new test has to be declared under private
// slots to run at all.
class TestJsonViews : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test and points QStandardPaths at test locations, so that
    // settings or data written through it do not touch the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void formatterIndents();
    void formatterErrors();
    void formatterOptions();
    void commentsOptionOnEveryPage();
    void diffIgnoreKeysAndPatch();
    // QtTest calls the _data slot first, then runs formatterSaveTarget once for each row it added.
    // The two names must stay in step, or the test runs without its rows and QFETCH fails.
    void formatterSaveTarget_data();
    void formatterSaveTarget();
    void minifySavings_data();
    void minifySavings();
    void validator_data();
    void validator();
    void escapeModes();
    void escapeSampleFollowsMode_data();
    void escapeSampleFollowsMode();
    void validatorLargeInputChecksInBackground();
    void diffModes();
    void diffStates();
    void diffClip();
    void diffListSelection_data();
    void diffListSelection();
    void diffListMouseAndKeys();
    void diffSummary_data();
    void diffSummary();
    void diffCopiesAllDifferences();
    void diffCopyKeepsLongValues();
    void xlsxPreviewAndDownload();
    void xlsxErrors();
    void xlsxDownloadClearsOlderError_data();
    void xlsxDownloadClearsOlderError();
    void xlsxDownloadWhileHidden();
    void xlsxHintGroupsCounts();
    void xlsxHintStaysOneLine_data();
    void xlsxHintStaysOneLine();
    void savableFields();
};

// Switches the indentation of one unchanged input. The default gives 12 lines: two for the outer
// braces, two for name and version, four for the tags array and four for the nested object.
void TestJsonViews::formatterIndents()
{
    JsonFormatterView view;
    view.show();
    view.transformView()->controller()->setText(sample);
    const QStringList lines = output(view.transformView()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.mid(0, 3), QStringList({"{", "  \"name\": \"Dexaro\",", "  \"version\": 1.0,"}));
    // The savings hint belongs to Minify, so it stays empty while the output is indented.
    QCOMPARE(view.transformView()->savingsHint()->text(), QString());

    // Emitting the signal directly takes the place of a user's pick from the list. The numbers are
    // positions in the choice, so reordering its entries breaks these tests.
    emit view.indentChoice()->activated(2); // Tab
    QVERIFY(output(view.transformView()).contains(QStringLiteral("\n\t\"name\"")));
    emit view.indentChoice()->activated(3); // Minify, without touching the input
    QCOMPARE(output(view.transformView()), sample);
    QCOMPARE(view.transformView()->savingsHint()->text(), QStringLiteral("93 bytes → 93 bytes (0% smaller)"));
}

void TestJsonViews::formatterErrors()
{
    JsonFormatterView view;
    view.show();
    view.transformView()->controller()->setText(QStringLiteral("  \n  "));
    QCOMPARE(output(view.transformView()), QStringLiteral("error: Input is empty at line 2, column 3"));
    QTRY_VERIFY(view.transformView()->banner()->isVisible());
}

// Each option recomputes at once and they combine.
void TestJsonViews::formatterOptions()
{
    JsonFormatterView view;
    view.show();
    const QString commented = QStringLiteral("// settings\n{\"b\": \"\u00e9\", // accent\n \"a\": 1,}");
    view.transformView()->controller()->setText(commented);
    QVERIFY(output(view.transformView()).startsWith(QStringLiteral("error: Unexpected character at line 1")));
    view.commentsOption()->click();
    // Accepting comments also accepts the trailing comma, which is gone from the output, while
    // both comments are kept.
    QCOMPARE(output(view.transformView()),
             QStringLiteral("// settings\n{\n  \"b\": \"\u00e9\", // accent\n  \"a\": 1\n}"));
    view.sortKeysOption()->click();
    view.asciiOption()->click();
    // Sorting moves the accent comment along with its member "b". That member is now last, so the
    // comma before the comment disappears. The ASCII option turns the accented letter into an
    // escape.
    QCOMPARE(output(view.transformView()),
             QStringLiteral("// settings\n{\n  \"a\": 1,\n  \"b\": \"\\u00e9\" // accent\n}"));
    emit view.indentChoice()->activated(3); // Minify drops the comments
    QCOMPARE(output(view.transformView()), QStringLiteral("{\"a\":1,\"b\":\"\\u00e9\"}"));
    // The input still holds the comments, so switching the option off must bring the error back
    // without any edit to the text.
    view.commentsOption()->click(); // strict again
    QVERIFY(output(view.transformView()).startsWith(QStringLiteral("error: ")));
}

// "Allow comments" is off at first, and turning it on accepts the same text
// on the validator, the JSON to XLSX page and the diff page.
void TestJsonViews::commentsOptionOnEveryPage()
{
    const QString commented =
        QStringLiteral("[ // people\n {\"id\": 1, /* first */ \"name\": \"Mira\",},\n]");
    JsonValidatorView validator;
    validator.show();
    QVERIFY(!validator.commentsOption()->isChecked());
    TextController *input = validator.inputPane()->controller();
    input->setText(commented);
    // The bracket is column 1 and the space column 2, so the first slash is reported at column 3.
    QCOMPARE(*validator.live()->result().error, QStringLiteral("Unexpected character at line 1, column 3"));
    validator.commentsOption()->click();
    QCOMPARE(*validator.live()->result().value, QStringLiteral("Valid JSON · array of 1 items"));
    // The position given is where the comment opens, not where the input ends: bracket, digit and
    // space take columns 1 to 3, and the slash is column 4.
    input->setText(QStringLiteral("[1 /* open"));
    QCOMPARE(*validator.live()->result().error, QStringLiteral("Unterminated comment at line 1, column 4"));

    JsonToXlsxView xlsx;
    xlsx.show();
    xlsx.input()->setText(commented);
    QVERIFY(xlsx.live()->result().error);
    xlsx.commentsOption()->click();
    QCOMPARE(xlsx.tableHint()->text(), QStringLiteral("1 rows · 2 columns: id, name"));

    // Only the left side has comments, so the error must carry the name of that side. Once
    // comments are allowed, the ids match and the one difference left is the name.
    JsonDiffView diff;
    diff.show();
    diff.left()->setText(commented);
    diff.right()->setText(QStringLiteral("[{\"id\":1,\"name\":\"Nadia\"}]"));
    QTRY_VERIFY(diff.banner()->isVisible());
    QVERIFY(diff.live()->result().error->startsWith(QStringLiteral("Original: ")));
    diff.commentsOption()->click();
    QTRY_VERIFY(diff.summary()->isVisible());
    QCOMPARE(diff.list()->differences().size(), 1);
}

// Ignored keys must vanish from the list and from the copied patch alike, at any depth. The four
// differences at first are a, etag, the at of item 1, and the added item 2.
void TestJsonViews::diffIgnoreKeysAndPatch()
{
    FakeServices services;
    JsonDiffView view;
    view.show();
    view.left()->setText(QStringLiteral(R"({"a":1,"etag":"x","items":[{"id":1,"at":5}]})"));
    view.right()->setText(QStringLiteral(R"({"a":2,"etag":"y","items":[{"id":1,"at":6},{"id":2,"at":7}]})"));
    QTRY_VERIFY(view.summary()->isVisible());
    QCOMPARE(view.list()->differences().size(), 4);
    // Ignoring etag and at leaves two differences, the change of a and the added item. The spaces
    // after the commas in the field are not part of the key names.
    view.ignoreKeysField()->setText(QStringLiteral("etag, at"));
    QTRY_COMPARE(view.list()->differences().size(), 2);
    view.copyPatchButton()->click();
    QTRY_COMPARE(services.clipboard.size(), 1);
    // The path uses the array position, /items/1, although the list matches items by id. The added
    // value is {"id":2}, because its ignored at is left out of the patch too.
    QCOMPARE(services.clipboard.first(),
             QStringLiteral("[\n  {\"op\":\"replace\",\"path\":\"/a\",\"value\":2},\n"
                            "  {\"op\":\"add\",\"path\":\"/items/1\",\"value\":{\"id\":2}}\n]"));
    // With all top-level keys ignored nothing is left to compare, and the page reports the
    // documents as equivalent even though their texts differ.
    view.ignoreKeysField()->setText(QStringLiteral("a, etag, at, items"));
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(), QStringLiteral("The documents are equivalent"));
}

// Each row gives a position in the indentation choice, the file name that the dialog should
// propose and the exact file content. The expected contents have no line break at the end.
void TestJsonViews::formatterSaveTarget_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("proposedName");
    QTest::addColumn<QString>("saved");
    QTest::newRow("2 spaces") << 0 << "formatted.json"
                              << "{\n  \"a\": [\n    1\n  ]\n}";
    QTest::newRow("Tab") << 2 << "formatted.json"
                         << "{\n\t\"a\": [\n\t\t1\n\t]\n}";
    QTest::newRow("Minify") << 3 << "minified.json"
                            << "{\"a\":[1]}";
}

// Saves through the fake dialog, which answers with a path in a temporary directory. The file is
// opened straight after save() returns, so the write has to be finished by then.
void TestJsonViews::formatterSaveTarget()
{
    QFETCH(int, choice);
    QFETCH(QString, proposedName);
    QFETCH(QString, saved);
    FakeServices services;
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("out.json"));
    JsonFormatterView view;
    view.show();
    view.transformView()->controller()->setText(QStringLiteral("{ \"a\" : [ 1 ] }"));
    emit view.indentChoice()->activated(choice);
    QVERIFY(view.transformView()->outputPane()->saveButton()->isEnabled());
    view.transformView()->outputPane()->save();
    QCOMPARE(services.lastProposedName, proposedName);
    QCOMPARE(services.lastMimeType, QStringLiteral("application/json"));
    QFile file(*services.saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), saved);
}

// The percentage is rounded: 300 to 199 saves 101 of 300, or 33.67%, shown as 34%. Units count in
// thousands, so 1500 becomes 1.5 KB while 750 stays in bytes.
void TestJsonViews::minifySavings_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("hint");
    QTest::newRow("same") << 93 << 93 << "93 bytes → 93 bytes (0% smaller)";
    QTest::newRow("rounded") << 300 << 199 << "300 bytes → 199 bytes (34% smaller)";
    QTest::newRow("kilobytes") << 1500 << 750 << "1.5 KB → 750 bytes (50% smaller)";
}

void TestJsonViews::minifySavings()
{
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(QString, hint);
    // The first argument is a size and the second a text, so the text is built from as many x's as
    // the row asks for. They are ASCII, which makes characters and bytes equal. The local variable
    // hides the output() helper here.
    QCOMPARE(JsonFormatterView::minifySavings(input, QString(output, u'x')), hint);
}

void TestJsonViews::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("isError");
    // The numbers 0 to 1233 make an array of 1,234 items, enough for the verdict to need a
    // thousands separator.
    QStringList numbers;
    for (int i = 0; i < 1234; ++i)
        numbers.append(QString::number(i));
    QTest::newRow("array") << "[1,2,3]" << QStringLiteral("Valid JSON · array of 3 items") << false;
    QTest::newRow("empty object") << "{}" << QStringLiteral("Valid JSON · object with 0 keys") << false;
    // The verdict counts members as written, so a repeated key counts twice.
    QTest::newRow("duplicate keys counted")
        << "{\"a\":1,\"a\":2}" << QStringLiteral("Valid JSON · object with 2 keys") << false;
    QTest::newRow("string") << "\"x\"" << QStringLiteral("Valid JSON") << false;
    QTest::newRow("grouped count") << "[" + numbers.join(QLatin1Char(',')) + "]"
                                   << QStringLiteral("Valid JSON · array of 1,234 items") << false;
    // The comma itself is accepted. The error is at the closing bracket in column 4, where a value
    // was due.
    QTest::newRow("invalid") << "[1,]" << QStringLiteral("Unexpected character at line 1, column 4") << true;
}

// Follows the banner through its whole life: hidden without input, shown with a verdict, hidden
// again once the input is emptied.
void TestJsonViews::validator()
{
    QFETCH(QString, input);
    QFETCH(QString, verdict);
    QFETCH(bool, isError);
    JsonValidatorView view;
    view.show();
    QVERIFY(!view.banner()->isVisible());
    // Goes through the savable field instead of the editor, which checks as well that text
    // restored this way is validated. The entry is looked up by name, so "input" must remain its
    // key.
    view.savableFields().value(QStringLiteral("input")).setText(input);
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(), verdict);
    QCOMPARE(view.banner()->isError(), isError);
    // Emptying the input has to hide the banner at once, so this check does not poll.
    view.savableFields().value(QStringLiteral("input")).setText(QString());
    QVERIFY(!view.banner()->isVisible());
}

// Escapes the plain sample, then unescapes the result and expects the plain sample back.
void TestJsonViews::escapeModes()
{
    JsonEscapeView view;
    view.show();
    const QString plain = JsonEscapeView::escapeSample();
    const QString escaped = QStringLiteral("He said \\\"hi\\\"\\tthen left.\\nPath: C:\\\\tools\\\\dexaro");
    view.transformView()->controller()->setText(plain);
    QCOMPARE(output(view.transformView()), escaped);
    emit view.modeChoice()->activated(1); // Unescape recomputes at once
    // Plain text is not valid input for Unescape, because its first bare quote ends the string. In
    // the text itself the h after that quote is column 10. The expected 11 counts one character
    // more, which fits a quote being put in front before parsing.
    QCOMPARE(output(view.transformView()),
             QStringLiteral("error: Unexpected content after JSON value at line 1, column 11"));
    view.transformView()->controller()->setText(escaped);
    QCOMPARE(output(view.transformView()), plain);
    QVERIFY(!view.transformView()->outputPane()->saveButton()->isVisible());
}

void TestJsonViews::escapeSampleFollowsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sample");
    const QString plain = QStringLiteral("He said \"hi\"\tthen left.\nPath: C:\\tools\\dexaro");
    const QString escaped = QStringLiteral("He said \\\"hi\\\"\\tthen left.\\nPath: C:\\\\tools\\\\dexaro");
    QTest::newRow("Escape") << 0 << plain;
    QTest::newRow("Unescape") << 1 << escaped;
}

// The sample of each mode is valid input for it, and the two samples map to
// each other.
void TestJsonViews::escapeSampleFollowsMode()
{
    QFETCH(int, mode);
    QFETCH(QString, sample);
    JsonEscapeView view;
    view.show();
    // The mode is chosen before the sample button is pressed, since the button has to insert the
    // sample of the current mode.
    emit view.modeChoice()->activated(mode);
    view.transformView()->inputPane()->sampleButton()->click();
    QCOMPARE(view.transformView()->controller()->text(), sample);
    // For Escape the expected output is computed from the sample. For Unescape it is the plain
    // sample, so together the rows form a round trip.
    const QString other = mode == 0 ? JsonTools::escape(sample) : JsonEscapeView::escapeSample();
    QCOMPARE(output(view.transformView()), other);
    QVERIFY(!view.transformView()->banner()->isVisible());
}

// Checks the order of states for input that is too large to validate within setText: the checking
// row first, then the banner in its place.
void TestJsonViews::validatorLargeInputChecksInBackground()
{
    JsonValidatorView view;
    view.show();
    // Past the background threshold: "Checking…" first, the verdict later.
    QStringList items(110000, QStringLiteral("1"));
    const QString input = QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    // The input has 110,000 digits, 109,999 commas and two brackets, 220,001 characters in all.
    // This line makes the test fail here if the threshold is raised above that, instead of at the
    // less obvious checks below.
    QVERIFY(input.size() >= LiveComputeBase::backgroundThreshold);
    view.savableFields().value(QStringLiteral("input")).setText(input);
    // No events are handled between setText and these two checks, so they see the state before a
    // background result can be delivered.
    QVERIFY(view.checkingRow()->isVisible());
    QVERIFY(!view.banner()->isVisible());
    QTRY_VERIFY(view.banner()->isVisible());
    QVERIFY(!view.checkingRow()->isVisible());
    QCOMPARE(view.banner()->message(), QStringLiteral("Valid JSON · array of 110,000 items"));
}

// Compares the same pair of samples in each mode. The starting mode matches users by id and finds
// 7 differences, mode 0 finds 11 and mode 1 finds 8.
void TestJsonViews::diffModes()
{
    JsonDiffView view;
    view.show();
    view.left()->setText(JsonDiffView::originalSample());
    view.right()->setText(JsonDiffView::modifiedSample());
    QTRY_VERIFY(view.list()->isVisible());
    QCOMPARE(view.live()->result().value->size(), 7);
    const QString summary = view.summary()->text();
    QVERIFY2(summary.contains(QStringLiteral("7 differences")), qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("+3 added")));
    // The sign for removed entries is the real minus character, not the hyphen on the keyboard.
    // The same holds for the list and the copied text.
    QVERIFY(summary.contains(QStringLiteral("−1 removed")));
    QVERIFY(summary.contains(QStringLiteral("~3 changed")));
    QVERIFY(view.list()->text().startsWith(QStringLiteral("~ $.version  1 → 2\n+ $.tools[2]  \"sql\"")));
    QVERIFY(view.list()->text().contains(QStringLiteral("− $.users[id=2]  {\"id\":2,")));

    emit view.modeChoice()->activated(0);
    // A change of mode recomputes within the signal, so the result is read at once. Edits to the
    // texts or the key field are polled for instead.
    QCOMPARE(view.live()->result().value->size(), 11);
    QVERIFY(!view.keyField()->isVisible());
    emit view.modeChoice()->activated(1);
    QCOMPARE(view.live()->result().value->size(), 8);
    emit view.modeChoice()->activated(2);
    QVERIFY(view.keyField()->isVisible());
    view.keyField()->setText(QStringLiteral("name"));
    QTRY_COMPARE(view.live()->result().value->size(), 7); // matched by name: Tomas removed, Oren added...
    // The path shows the matching value as JSON: a name appears in quotes, while a numeric id
    // appears bare, as in [id=2].
    QVERIFY(view.list()->text().contains(QStringLiteral("$.users[name=\"Oren\"]")));
}

// Walks through what the page shows in place of a list: the empty hint, the notice of equivalence
// and an error for either side.
void TestJsonViews::diffStates()
{
    JsonDiffView view;
    view.show();
    QVERIFY(view.emptyHint()->isVisible());
    view.left()->setText(QStringLiteral("{\"a\":1,\"b\":2}"));
    // One filled side is not enough. The hint stays until both have text.
    QVERIFY(view.emptyHint()->isVisible());
    // Equality goes by value: 2.0 equals 2, 1e0 equals 1, and the order of the keys does not
    // matter.
    view.right()->setText(QStringLiteral("{\"b\":2.0,\"a\":1e0}"));
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(), QStringLiteral("The documents are equivalent"));
    QVERIFY(!view.banner()->isError());
    view.left()->setText(QStringLiteral("{\"a\":"));
    // The banner is already visible with the earlier message, so waiting for visibility would
    // succeed too soon. Polling the message waits for the new one. The five characters typed put
    // the end of the input at column 6.
    QTRY_COMPARE(view.banner()->message(),
                 QStringLiteral("Original: Unexpected end of input at line 1, column 6"));
    QVERIFY(view.banner()->isError());
    // The left side is made valid again first, so that the next error can come only from the right
    // one.
    view.left()->setText(QStringLiteral("{}"));
    view.right()->setText(QStringLiteral("[x"));
    QTRY_COMPARE(view.banner()->message(),
                 QStringLiteral("Modified: Unexpected character at line 1, column 2"));
}

// The limit is inclusive: 400 characters stay as they are, and 401 become the first 400 plus an
// ellipsis.
void TestJsonViews::diffClip()
{
    QCOMPARE(DiffList::clip(QString(400, u'a')), QString(400, u'a'));
    QCOMPARE(DiffList::clip(QString(401, u'a')), QString(400, u'a') + QStringLiteral("…"));
}

namespace {

// The summary line as a reader sees it, without its markup.
QString summaryText(const QLabel *summary)
{
    // No-break spaces are turned into ordinary ones, so that the expected summaries can be written
    // with plain spaces.
    return QTextDocumentFragment::fromHtml(summary->text()).toPlainText().replace(QChar::Nbsp, u' ');
}

// Builds a JSON array of the numbers from 0 up to count - 1, for example [0,1,2] for 3 and [] for
// 0.
QString numberArray(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(QString::number(i));
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

// Kinds that did not occur are left out of the summary, and a single difference is written in the
// singular.
void TestJsonViews::diffSummary_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("summary");
    QTest::newRow("samples by key") << JsonDiffView::originalSample() << JsonDiffView::modifiedSample() << 2
                                    << "7 differences   +3 added   −1 removed   ~3 changed";
    QTest::newRow("one difference") << "{\"a\":1}"
                                    << "{\"a\":2}" << 2 << "1 difference   ~1 changed";
    // All 1,234 items are missing on the right, so the separator must appear in the total and in
    // the removed count.
    QTest::newRow("grouped counts") << numberArray(1234) << "[]" << 0 << "1,234 differences   −1,234 removed";
    // Mode 1 pairs equal items one to one: the 1 and one of the 2s find partners, and the second 2
    // is left over as removed.
    QTest::newRow("ignore order pairs") << "[1,2,2]"
                                        << "[2,1]" << 1 << "1 difference   −1 removed";
}

void TestJsonViews::diffSummary()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, mode);
    QFETCH(QString, summary);
    JsonDiffView view;
    view.show();
    // The mode is set before the texts, so the summary that becomes visible was computed in the
    // mode of the row.
    emit view.modeChoice()->activated(mode);
    view.left()->setText(left);
    view.right()->setText(right);
    QTRY_VERIFY(view.summary()->isVisible());
    QCOMPARE(summaryText(view.summary()), summary);
}

// Pins the exact copied text, one difference per line: three added, one removed and three changed
// make up the seven.
void TestJsonViews::diffCopiesAllDifferences()
{
    FakeServices services;
    JsonDiffView view;
    view.show();
    view.left()->setText(JsonDiffView::originalSample());
    view.right()->setText(JsonDiffView::modifiedSample());
    QTRY_VERIFY(view.copyButton()->isVisible());
    view.copyButton()->click();
    QTRY_COMPARE(services.clipboard.size(), 1);
    QCOMPARE(services.clipboard.first().split(QLatin1Char('\n')),
             QStringList({QStringLiteral("~ $.version  1 → 2"), QStringLiteral("+ $.tools[2]  \"sql\""),
                          QStringLiteral("− $.users[id=2]  {\"id\":2,\"name\":\"Tomas\",\"role\":\"dev\"}"),
                          QStringLiteral("~ $.users[id=3].role  \"dev\" → \"admin\""),
                          QStringLiteral("+ $.users[id=4]  {\"id\":4,\"name\":\"Oren\",\"role\":\"dev\"}"),
                          QStringLiteral("~ $.settings.theme  \"light\" → \"dark\""),
                          QStringLiteral("+ $.settings.zoom  110")}));
}

namespace {

QList<JsonDifference> threeDifferences()
{
    return {{DiffKind::changed, QStringLiteral("$.a"), QStringLiteral("1"), QStringLiteral("2")},
            {DiffKind::added, QStringLiteral("$.b"), std::nullopt, QString(500, u'x')},
            {DiffKind::removed, QStringLiteral("$.c"), QStringLiteral("true"), std::nullopt}};
}

} // namespace

void TestJsonViews::diffListSelection_data()
{
    // QtTest checks the type of each cell against its column, so the rows spell out qsizetype. A
    // plain 0 would be an int and not match.
    QTest::addColumn<qsizetype>("anchorLine");
    QTest::addColumn<qsizetype>("anchorColumn");
    QTest::addColumn<qsizetype>("caretLine");
    QTest::addColumn<qsizetype>("caretColumn");
    QTest::addColumn<QString>("selected");
    const QString clipped = QString(400, u'x') + QStringLiteral("…");
    // Columns count from 0 and the end is exclusive. In "~ $.a  1 → 2" the path takes columns 2 to
    // 4, so 2 to 5 selects it.
    QTest::newRow("inside a line") << qsizetype(0) << qsizetype(2) << qsizetype(0) << qsizetype(5) << "$.a";
    QTest::newRow("across lines") << qsizetype(0) << qsizetype(7) << qsizetype(2) << qsizetype(5)
                                  << "1 → 2\n+ $.b  " + clipped + "\n− $.c";
    QTest::newRow("backwards") << qsizetype(2) << qsizetype(5) << qsizetype(1) << qsizetype(406)
                               << QStringLiteral("x…\n− $.c");
    // Line -3 is taken as the first line, and column 99 as the end of a line that has 12
    // characters.
    QTest::newRow("clamped past the ends")
        << qsizetype(-3) << qsizetype(0) << qsizetype(0) << qsizetype(99) << "~ $.a  1 → 2";
    QTest::newRow("empty") << qsizetype(1) << qsizetype(3) << qsizetype(1) << qsizetype(3) << QString();
}

// Lines hold the clipped values; a selection takes whole characters of them
// across line ends.
void TestJsonViews::diffListSelection()
{
    QFETCH(qsizetype, anchorLine);
    QFETCH(qsizetype, anchorColumn);
    QFETCH(qsizetype, caretLine);
    QFETCH(qsizetype, caretColumn);
    QFETCH(QString, selected);
    DiffList list;
    list.setDifferences(threeDifferences());
    QCOMPARE(list.lineText(1), QStringLiteral("+ $.b  ") + QString(400, u'x') + QStringLiteral("…"));
    // The first position is the anchor and the second the caret. They may come in either order,
    // and the selected text still reads from top to bottom.
    list.setSelection({anchorLine, anchorColumn}, {caretLine, caretColumn});
    QCOMPARE(list.selectedText(), selected);
}

void TestJsonViews::diffListMouseAndKeys()
{
    DiffList list;
    list.resize(300, 200);
    list.setDifferences(threeDifferences());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QWidget *viewport = list.viewport();
    const int line = list.lineHeight();
    // The vertical middle of the first row. Adding one line height gives the middle of the second.
    const int top = DiffList::verticalPadding + line / 2;

    // Pressing left of the text starts at column 0; dragging down a line ends
    // on the second line.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(1, top));
    // Built by hand so that it reports the left button as held, which makes the move a drag. The
    // button argument is NoButton, because a move itself presses nothing.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, top + line), viewport->mapToGlobal(QPointF(1, top + line)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(1, top + line));
    // The drag ends at column 0 of the second line, so the selection holds the first line and its
    // line break but no text of the second.
    QCOMPARE(list.selectedText(), QStringLiteral("~ $.a  1 → 2\n"));

    // The row is narrower than the 400 x's, yet a double click takes all of it.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(40, top + line));
    QCOMPARE(list.selectedText(), list.lineText(1));

    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list.selectedText(), list.text());
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    // The copy is read from the real clipboard here, since no FakeServices is installed in this
    // test.
    QCOMPARE(QApplication::clipboard()->text(), list.text());
}

// Values are clipped on screen only; "Copy" gives them whole.
void TestJsonViews::diffCopyKeepsLongValues()
{
    FakeServices services;
    JsonDiffView view;
    view.show();
    const QString longText(500, u'x');
    view.left()->setText(QStringLiteral("{\"a\":\"%1\"}").arg(longText));
    view.right()->setText(QStringLiteral("{\"a\":1}"));
    QTRY_VERIFY(view.copyButton()->isVisible());
    // The clipped value is the JSON text with its quotes. Its first 400 characters are the opening
    // quote and 399 x's, so the closing quote is cut off.
    QCOMPARE(view.list()->lineText(0),
             QStringLiteral("~ $.a  \"") + longText.left(399) + QStringLiteral("… → 1"));
    view.copyButton()->click();
    QTRY_COMPARE(services.clipboard.size(), 1);
    QCOMPARE(services.clipboard.first(), QStringLiteral("~ $.a  \"") + longText + QStringLiteral("\" → 1"));
}

// Follows an export from the preview to the file. The nested address object becomes a column of
// its own, named by its path, address.city.
void TestJsonViews::xlsxPreviewAndDownload()
{
    FakeServices services;
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("data.xlsx"));
    JsonToXlsxView view;
    view.show();
    QVERIFY(!view.downloadButton()->isEnabled());
    view.input()->setText(JsonToXlsxView::sample());
    QCOMPARE(view.tableHint()->text(), QStringLiteral("2 rows · 3 columns: id, name, address.city"));
    QVERIFY(view.downloadButton()->isEnabled());
    view.download();
    // The download goes on after the call returns, so the test waits for it to end before it opens
    // the file.
    QTRY_VERIFY(!view.isDownloading());
    QCOMPARE(services.lastProposedName, QStringLiteral("data.xlsx"));
    QFile file(*services.saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An XLSX workbook is a ZIP archive, and these four bytes are the signature a ZIP file with
    // entries starts with.
    QVERIFY(file.readAll().startsWith("PK\x03\x04"));
    QVERIFY(!view.banner()->isVisible());
}

void TestJsonViews::xlsxErrors()
{
    FakeServices services;
    JsonToXlsxView view;
    view.show();
    // An empty array is valid JSON but yields no rows, so it is reported like an error and the
    // download stays disabled.
    view.input()->setText(QStringLiteral("[]"));
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(),
             QStringLiteral("The JSON array is empty, so there are no rows to export."));
    QVERIFY(!view.downloadButton()->isEnabled());

    // A cell over Excel's limit is found only when the workbook is built.
    view.input()->setText(QStringLiteral("{\"a\":\"%1\"}").arg(QString(32768, u'x')));
    QVERIFY(view.downloadButton()->isEnabled());
    view.download();
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(),
             QStringLiteral("Cell A2 has more than Excel's limit of 32,767 characters."));
}

void TestJsonViews::xlsxDownloadClearsOlderError_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("saved") << false;
    QTest::newRow("cancelled") << true;
}

// A download that ends without an error (saved or cancelled) removes the
// banner of an earlier failed one.
void TestJsonViews::xlsxDownloadClearsOlderError()
{
    QFETCH(bool, cancel);
    FakeServices services;
    QTemporaryDir dir;
    JsonToXlsxView view;
    view.show();
    // The first download has to fail to leave a banner behind. No save answer is needed for that,
    // since building the workbook already fails.
    view.input()->setText(QStringLiteral("{\"a\":\"%1\"}").arg(QString(32768, u'x')));
    view.download();
    QTRY_VERIFY(!view.isDownloading());
    QVERIFY(view.banner()->isVisible());

    view.input()->setText(QStringLiteral("{\"a\":1}"));
    // Without an answer the fake dialog returns nullopt, which counts as cancelled. The file must
    // then not exist, as the last check confirms.
    if (!cancel)
        services.saveAnswer = dir.filePath(QStringLiteral("data.xlsx"));
    view.download();
    QTRY_VERIFY(!view.isDownloading());
    QVERIFY(!view.banner()->isVisible());
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("data.xlsx"))), !cancel);
}

// Leaving the page while the workbook is built still offers it for saving.
void TestJsonViews::xlsxDownloadWhileHidden()
{
    FakeServices services;
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("data.xlsx"));
    JsonToXlsxView view;
    view.show();
    view.input()->setText(JsonToXlsxView::sample());
    view.download();
    // The page is hidden before any events are handled, so the download has to finish without it
    // being on screen. The recorded MIME type shows that the save dialog was still asked for.
    view.hide();
    QTRY_VERIFY(!view.isDownloading());
    QCOMPARE(services.lastMimeType,
             QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    QVERIFY(QFile::exists(*services.saveAnswer));
}

void TestJsonViews::xlsxHintGroupsCounts()
{
    JsonToXlsxView view;
    view.show();
    // Array items that are not objects go into a single column called value, one row for each
    // item.
    view.input()->setText(numberArray(1234));
    QTRY_COMPARE(view.tableHint()->text(), QStringLiteral("1,234 rows · 1 columns: value"));
}

void TestJsonViews::xlsxHintStaysOneLine_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("start");
    // The name and the number use the same placeholder, and arg() replaces both, giving members
    // such as "column_7":7.
    QStringList members;
    for (int i = 0; i < 5000; ++i)
        members.append(QStringLiteral("\"column_%1\":%1").arg(i));
    QTest::newRow("thousands of columns")
        << QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}')
        << "1 rows · 5,000 columns: column_0, column_1, column_2";
    QTest::newRow("one very long name")
        << QStringLiteral("{\"%1\":1}").arg(QString(30000, u'k')) << "1 rows · 1 columns: kkkk";
}

// However many or long the column names, the preview is one line that does
// not push the input pane away.
void TestJsonViews::xlsxHintStaysOneLine()
{
    QFETCH(QString, json);
    QFETCH(QString, start);
    JsonToXlsxView view;
    view.resize(800, 600);
    view.show();
    view.input()->setText(json);
    QTRY_VERIFY(view.tableHint()->text().startsWith(start));
    QVERIFY(view.tableHint()->text().endsWith(QStringLiteral("…")));
    QVERIFY(view.tableHint()->text().size() < 2100);
    // A wrapped label would ask for the height of several lines, so one line of the font is the
    // exact expected value. The character limit above keeps the label from holding the whole list
    // of names.
    QCOMPARE(view.tableHint()->sizeHint().height(), view.tableHint()->fontMetrics().height());
    QVERIFY(view.tableHint()->width() < view.width());
}

void TestJsonViews::savableFields()
{
    JsonDiffView diff;
    // The keys are expected in alphabetical order, not in the order of the two panes. They are
    // looked up by name elsewhere, so renaming one affects the code that uses it.
    QCOMPARE(diff.savableFields().keys(), QStringList({"modified", "original"}));
    JsonFormatterView formatter;
    formatter.savableFields().value(QStringLiteral("input")).setText(QStringLiteral("[1]"));
    // Setting the field must write through to the controller that the page works on. The view is
    // never shown here, so this holds for a hidden page too.
    QCOMPARE(formatter.transformView()->controller()->text(), QStringLiteral("[1]"));
}

// Supplies main() with an application object and runs the slots of the class. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestJsonViews)
#include "tst_jsonviews.moc"
