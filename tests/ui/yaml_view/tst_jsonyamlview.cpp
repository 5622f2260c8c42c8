/*
 * Drives whole view widgets through their public accessors, so each test covers the controls, the
 * conversion and the panes together. Choices are made by emitting a control's activated signal or
 * clicking its button, and the outcome is read from the live computation. Small inputs are
 * compared right away, without running the event loop, while messages that appear and background
 * work are polled with the QTRY macros. Each test function builds its own view.
 */
#include "tests/ui/kit/FakeServices.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/yaml_view/JsonYamlView.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// Returns the converted text, or the error behind a prefix, so a failed conversion shows its
// message in the QCOMPARE report. With neither a value nor an error only the prefix is left.
QString output(JsonYamlView &view)
{
    const auto &result = view.live()->result();
    return result.value ? result.value->text : QStringLiteral("error: ") + result.error.value_or(QString());
}

} // namespace

// The JSON ↔ YAML page: direction and options recompute at once, errors and
// warnings show under the panes, large inputs go to a worker, and the saved
// fields bring the direction back with the text.
class TestJsonYamlView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the tests. Test mode moves the locations QStandardPaths
    // reports, which keeps the tests away from the user's own files there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void directionsAndOptions();
    void samplesFollowDirection_data();
    void samplesFollowDirection();
    void errorAndWarnings();
    void largeInputConvertsInBackground();
    void saveTarget_data();
    void saveTarget();
    void savableFieldsKeepDirection();
};

// One view goes through both directions, so later steps depend on earlier ones: the 4-space indent
// chosen here must still hold when the direction returns at the end.
void TestJsonYamlView::directionsAndOptions()
{
    JsonYamlView view;
    view.show();
    view.input()->setText(QStringLiteral(R"({"b":[1,"2"],"a":{"c":true}})"));
    // Keys keep their input order, b before a, and the string "2" stays quoted because a bare 2
    // would read back as a number.
    QCOMPARE(output(view), QStringLiteral("b:\n  - 1\n  - \"2\"\na:\n  c: true\n"));
    QCOMPARE(view.inputPane()->title(), QStringLiteral("JSON"));
    QCOMPARE(view.outputPane()->title(), QStringLiteral("YAML"));

    emit view.indentChoice()->activated(1); // 4 spaces
    QCOMPARE(output(view), QStringLiteral("b:\n    - 1\n    - \"2\"\na:\n    c: true\n"));
    // An option change keeps the output coloured as YAML.
    QVERIFY(view.outputPane()->output()->field()->syntax()->hasTokenizer());

    view.input()->setText(QStringLiteral("[1,{\"a\":2}]"));
    view.documentsCheck()->click();
    // With the box checked, each element of the top-level array becomes its own document, so two
    // elements give two "---" markers.
    QCOMPARE(output(view), QStringLiteral("---\n1\n---\na: 2\n"));

    // The other way: the indent choice offers the JSON indents, starting at its own choice.
    emit view.directionChoice()->activated(1);
    QCOMPARE(view.indentChoice()->items(), QStringList({"2 spaces", "4 spaces", "Tab", "Minify"}));
    QCOMPARE(view.indentChoice()->currentIndex(), 0);
    QVERIFY(!view.documentsCheck()->isVisible());
    view.input()->setText(QStringLiteral("b: 1\na: [x]\n"));
    // Unlike the YAML output, the JSON output ends without a newline.
    QCOMPARE(output(view), QStringLiteral("{\n  \"b\": 1,\n  \"a\": [\n    \"x\"\n  ]\n}"));
    emit view.indentChoice()->activated(3); // Minify
    QCOMPARE(output(view), QStringLiteral(R"({"b":1,"a":["x"]})"));
    QVERIFY(view.outputPane()->output()->field()->syntax()->hasTokenizer());

    // Each direction remembers its own indent.
    emit view.directionChoice()->activated(0);
    QCOMPARE(view.indentChoice()->items(), QStringList({"2 spaces", "4 spaces"}));
    // Index 1 is the 4 spaces chosen at the start. The 3 chosen for JSON would not even fit this
    // list of two.
    QCOMPARE(view.indentChoice()->currentIndex(), 1);
}

// Qt Test calls this first and then runs samplesFollowDirection once per row. The direction is the
// index in the direction choice, and only the beginning of the output is given, so the rest of the
// sample may change freely.
void TestJsonYamlView::samplesFollowDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("start");
    // Both rows expect 1.0; a conversion that printed the number as 1 would fail.
    QTest::newRow("json to yaml") << 0 << "name: Dexaro\nversion: 1.0\ntags:\n  - json\n";
    QTest::newRow("yaml to json") << 1 << "{\n  \"name\": \"Dexaro\",\n  \"version\": 1.0,\n";
}

void TestJsonYamlView::samplesFollowDirection()
{
    QFETCH(int, direction);
    QFETCH(QString, start);
    JsonYamlView view;
    view.show();
    emit view.directionChoice()->activated(direction);
    view.inputPane()->sampleButton()->click();
    // The second argument puts the real output into the failure message.
    QVERIFY2(output(view).startsWith(start), qPrintable(output(view)));
    QVERIFY(!view.banner()->isVisible());
    QVERIFY(!view.warnings()->isVisible());
}

void TestJsonYamlView::errorAndWarnings()
{
    JsonYamlView view;
    view.show();
    view.setDirection(JsonYamlView::Direction::yamlToJson);
    // The bracket is never closed, so parsing fails.
    view.input()->setText(QStringLiteral("a: [1\n"));
    QTRY_VERIFY(view.banner()->isVisible());
    QVERIFY(view.banner()->message().contains(QStringLiteral("at line")));
    QVERIFY(view.banner()->pointsIntoText());
    // A failed conversion must not leave earlier output on show.
    QCOMPARE(view.outputPane()->text(), QString());

    // JSON has no form for a tag or for infinity, so this input converts but gives one warning for
    // each.
    view.input()->setText(QStringLiteral("a: !point 1\nb: .inf\n"));
    // The old error has to be gone at once, while the warnings are given time to appear.
    QVERIFY(!view.banner()->isVisible());
    QTRY_VERIFY(view.warnings()->isVisible());
    QVERIFY(view.warnings()->isWarning());
    QCOMPARE(view.warnings()->message().count(QLatin1Char('\n')), 1); // two lines
    QVERIFY(view.warnings()->message().contains(QStringLiteral("!point")));
    // Infinity is kept as the string ".inf" instead of being dropped.
    QVERIFY(view.outputPane()->text().contains(QStringLiteral("\".inf\"")));

    view.input()->setText(QString());
    QVERIFY(!view.warnings()->isVisible());
}

void TestJsonYamlView::largeInputConvertsInBackground()
{
    JsonYamlView view;
    view.show();
    view.setDirection(JsonYamlView::Direction::yamlToJson);
    QString yaml;
    // Grows the text to the threshold itself, so the test follows if that constant changes. arg
    // replaces both markers, giving "key0: value 0" first.
    for (int i = 0; yaml.size() < LiveComputeBase::backgroundThreshold; ++i)
        yaml += QStringLiteral("key%1: value %1\n").arg(i);
    view.input()->setText(yaml);
    // Still busy straight after setText, which shows that the conversion was not done inside that
    // call.
    QVERIFY(view.live()->result().busy);
    // The wait keeps the event loop running so that the worker's result can be delivered.
    QTRY_VERIFY_WITH_TIMEOUT(!view.live()->result().busy, 10000);
    QVERIFY(output(view).startsWith(QStringLiteral("{\n  \"key0\": \"value 0\",")));
    QVERIFY(!view.outputPane()->isBusy());
}

void TestJsonYamlView::saveTarget_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("proposedName");
    QTest::addColumn<QString>("saved");
    // The expected file contents differ in their ending, a newline for YAML and none for JSON, so
    // the comparison covers the last byte too.
    QTest::newRow("yaml") << 0 << "{\"a\":1}"
                          << "converted.yaml"
                          << "a: 1\n";
    QTest::newRow("json") << 1 << "a: 1"
                          << "converted.json"
                          << "{\n  \"a\": 1\n}";
}

void TestJsonYamlView::saveTarget()
{
    QFETCH(int, direction);
    QFETCH(QString, input);
    QFETCH(QString, proposedName);
    QFETCH(QString, saved);
    FakeServices services;
    QTemporaryDir dir;
    // Nothing exists at this path in the fresh directory, so the file read back below can only
    // come from save.
    services.saveAnswer = dir.filePath(QStringLiteral("out"));
    JsonYamlView view;
    view.show();
    emit view.directionChoice()->activated(direction);
    view.input()->setText(input);
    view.outputPane()->save();
    QCOMPARE(services.lastProposedName, proposedName);
    QFile file(*services.saveAnswer);
    // Opened without the Text flag, so line endings are compared as written.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), saved);
}

void TestJsonYamlView::savableFieldsKeepDirection()
{
    JsonYamlView view;
    view.show();
    const QMap<QString, SavableField> fields = view.savableFields();
    // QMap sorts its keys, which puts the direction before the input.
    QCOMPARE(fields.keys(), QStringList({"direction", "input"}));
    QCOMPARE(fields.value(QStringLiteral("direction")).text(), QStringLiteral("jsonToYaml"));

    // The direction is restored first, as in key order, so the text that follows is read as YAML.
    fields.value(QStringLiteral("direction")).setText(QStringLiteral("yamlToJson"));
    fields.value(QStringLiteral("input")).setText(QStringLiteral("x: 1"));
    QCOMPARE(view.direction(), JsonYamlView::Direction::yamlToJson);
    QCOMPARE(view.directionChoice()->currentIndex(), 1);
    QCOMPARE(output(view), QStringLiteral("{\n  \"x\": 1\n}"));
}

QTEST_MAIN(TestJsonYamlView)
#include "tst_jsonyamlview.moc"
