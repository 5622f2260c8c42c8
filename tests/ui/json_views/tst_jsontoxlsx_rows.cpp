/*
 * Feeds JSON text to a JsonToXlsxView and checks which array becomes the table rows, as seen in
 * the hint text, the rowsFrom list and the saved CSV. Conversion is expected to be finished when
 * setText returns, so only downloads are waited for. Emitting activated by hand stands in for a
 * user picking an entry.
 */
#include "ui/json_views/JsonToXlsxView.h"
#include "ui/kit/Kit.h"

#include "../kit/FakeServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// The two raw literals join into one document. Its arrays are data with three elements and links
// with one; meta is an object and is not offered as a choice.
const QString response = QStringLiteral(
    R"({"data":[{"id":1,"name":"Mira"},{"id":2,"name":"Tomas"},{"id":3,"name":"=cmd"}],"meta":{"page":1},)"
    R"("links":[{"rel":"next"}]})");

} // namespace

class TestJsonToXlsxRows : public QObject
{
    Q_OBJECT

private slots:
    void automaticChoiceForApiResponse();
    void choosingAnotherArray();
    void choiceSurvivesEditsThatKeepIt();
    void choicesAreLargestFirst();
    void csvDownload();
    void csvFollowsRowsFrom();
};

void TestJsonToXlsxRows::automaticChoiceForApiResponse()
{
    JsonToXlsxView view;
    view.show();
    view.input()->setText(QStringLiteral(R"({"data":[{"id":1},{"id":2}],"meta":{"total":2}})"));
    // The only array, data, is picked without any user action, so its two elements become the
    // rows.
    QCOMPARE(view.tableHint()->text(), QStringLiteral("2 rows · 1 columns: id"));
    QCOMPARE(view.rowsFrom()->currentText(), QStringLiteral("data (2)"));
    QCOMPARE(view.rowsFrom()->items(), QStringList({"Document root", "data (2)"}));
    QVERIFY(view.rowsFrom()->isEnabled());

    // A plain array has nothing else to offer.
    view.input()->setText(JsonToXlsxView::sample());
    QCOMPARE(view.rowsFrom()->items(), QStringList({"Document root"}));
    QVERIFY(!view.rowsFrom()->isEnabled());
}

void TestJsonToXlsxRows::choosingAnotherArray()
{
    JsonToXlsxView view;
    view.show();
    view.input()->setText(response);
    // Two arrays outside any other: nothing is chosen for the user.
    QCOMPARE(view.rowsFrom()->currentText(), QStringLiteral("Document root"));
    // The whole document forms one row, with a column for each of data, meta and links. Only the
    // first 16 characters are compared, which leaves the column names out.
    QCOMPARE(view.tableHint()->text().left(16), QStringLiteral("1 rows · 3 colum"));
    view.rowsFrom()->setCurrentIndex(1);
    emit view.rowsFrom()->activated(1);
    QCOMPARE(view.rowsFrom()->currentText(), QStringLiteral("data (3)"));
    QCOMPARE(view.tableHint()->text(), QStringLiteral("3 rows · 2 columns: id, name"));
    emit view.rowsFrom()->activated(2);
    QCOMPARE(view.tableHint()->text(), QStringLiteral("1 rows · 1 columns: rel"));
    emit view.rowsFrom()->activated(0);
    QCOMPARE(view.tableHint()->text().left(7), QStringLiteral("1 rows "));
}

void TestJsonToXlsxRows::choiceSurvivesEditsThatKeepIt()
{
    JsonToXlsxView view;
    view.show();
    view.input()->setText(response);
    emit view.rowsFrom()->activated(2); // links
    QCOMPARE(view.rowsFrom()->currentText(), QStringLiteral("links (1)"));
    // Edits a value inside links but keeps the array, so the choice must hold even though the
    // whole text is set again.
    view.input()->setText(QString(response).replace(QStringLiteral("\"next\""), QStringLiteral("\"prev\"")));
    QCOMPARE(view.rowsFrom()->currentText(), QStringLiteral("links (1)"));
    // Gone from the text: back to the automatic choice.
    view.input()->setText(QStringLiteral(R"({"items":[{"a":1}]})"));
    QCOMPARE(view.rowsFrom()->currentText(), QStringLiteral("items (1)"));
    QCOMPARE(view.tableHint()->text(), QStringLiteral("1 rows · 1 columns: a"));
}

void TestJsonToXlsxRows::choicesAreLargestFirst()
{
    JsonToXlsxView view;
    view.show();
    view.input()->setText(QStringLiteral(R"({"small":[{"a":1}],"big":{"list":[{"b":1},{"b":2},{"b":3}]}})"));
    // Ordered by length, not by place in the text: big.list has 3 elements and precedes small with
    // 1. Nested arrays are named by their dotted path.
    QCOMPARE(view.rowsFrom()->items(), QStringList({"Document root", "big.list (3)", "small (1)"}));
}

void TestJsonToXlsxRows::csvDownload()
{
    // Receives the save request without being passed to the view. Declared first, it also outlives
    // the view.
    FakeServices services;
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("data.csv"));
    JsonToXlsxView view;
    view.show();
    view.input()->setText(QStringLiteral(R"({"data":[{"id":1,"note":"a, b"},{"id":2,"note":"=1+1"}]})"));
    QVERIFY(view.downloadCsvButton()->isEnabled());
    view.downloadCsv();
    QTRY_VERIFY(!view.isDownloading());
    QCOMPARE(services.lastProposedName, QStringLiteral("data.csv"));
    QCOMPARE(services.lastMimeType, QStringLiteral("text/csv"));
    QFile file(*services.saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark and ends lines with CRLF. The comma forces
    // quotes around "a, b", and =1+1 gains a leading apostrophe so that a spreadsheet reads it as
    // text, not a formula.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBFid,note\r\n1,\"a, b\"\r\n2,\"'=1+1\"\r\n"));
    QVERIFY(!view.banner()->isVisible());
}

void TestJsonToXlsxRows::csvFollowsRowsFrom()
{
    FakeServices services;
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("links.csv"));
    JsonToXlsxView view;
    view.show();
    view.input()->setText(response);
    emit view.rowsFrom()->activated(2);
    view.downloadCsv();
    QTRY_VERIFY(!view.isDownloading());
    QFile file(*services.saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the links column is written, so the export uses the chosen array. Take care when
    // changing the header: a first letter from a to f would be read as part of the \xBF escape.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBFrel\r\nnext\r\n"));
}

QTEST_MAIN(TestJsonToXlsxRows)
#include "tst_jsontoxlsx_rows.moc"
