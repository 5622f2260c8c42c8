/*
 * Checks the case converter through its input and its ValueRow outputs, which are looked up by
 * object name. Short text is converted by the time setText returns, so its checks follow directly,
 * while large text goes through a busy state and is awaited. A row may display a shortened
 * preview, but its copy button must still deliver the full conversion.
 */
#include "core/text_case/CaseTools.h"
#include "tests/ui/kit/FakeServices.h"
#include "ui/convert_views/CaseConverterView.h"
#include "ui/kit/Kit.h"

#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

class TestCaseConverterView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void showsEveryCaseOfTheSample();
    void copiesTheWholeTextOfALongRow();
    void convertsLargeTextOffTheUiThread();
    void clearingEmptiesTheRows();
    void savesItsInput();
};

void TestCaseConverterView::showsEveryCaseOfTheSample()
{
    CaseConverterView view;
    QCOMPARE(view.rows().size(), textCases().size());
    view.inputPane()->sampleButton()->click();
    const auto row = [&](const QString &name) { return view.findChild<ValueRow *>(name); };
    QVERIFY(row("camel")->value().startsWith("xmlHttpRequest\nuserFirstName\nbackgroundColor\n"));
    QVERIFY(row("constant")->value().endsWith(QString::fromUtf8("GRÖSSE_DER_STRASSE")));
    QVERIFY(row("kebab")->copyButton()->isEnabled());
}

void TestCaseConverterView::copiesTheWholeTextOfALongRow()
{
    FakeServices services;
    CaseConverterView view;
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("lineNumber%1 someWords\n").arg(i);
    view.input()->setText(text);
    ValueRow *snake = view.findChild<ValueRow *>("snake");
    QVERIFY(snake->value().endsWith(QStringLiteral(" …")));
    // The preview has previewLines lines with one newline fewer between them, so the ellipsis sits
    // on the last line and not on one of its own.
    QCOMPARE(snake->value().count(u'\n'), CaseConverterView::previewLines - 1);
    snake->copyButton()->click();
    QCOMPARE(services.clipboard.size(), 1);
    QCOMPARE(services.clipboard.first(), CaseTools::convert(text, TextCase::snake));
}

void TestCaseConverterView::convertsLargeTextOffTheUiThread()
{
    CaseConverterView view;
    // 15 characters times 20000 make 300000, enough to leave the synchronous path. busy is checked
    // before the event loop runs again, so a queued result can't have come in yet.
    const QString large = QStringLiteral("someIdentifier ").repeated(20000);
    view.input()->setText(large);
    QVERIFY(view.live()->result().busy);
    QTRY_VERIFY(!view.live()->result().busy);
    QVERIFY(view.findChild<ValueRow *>("upper")->value().startsWith("SOMEIDENTIFIER SOMEIDENTIFIER"));
}

void TestCaseConverterView::clearingEmptiesTheRows()
{
    CaseConverterView view;
    view.input()->setText("fooBar");
    QCOMPARE(view.findChild<ValueRow *>("dot")->value(), QString("foo.bar"));
    // Clearing must also disable copying, as an empty row has nothing to copy.
    view.input()->clear();
    for (ValueRow *row : view.rows()) {
        QCOMPARE(row->value(), QString());
        QVERIFY(!row->copyButton()->isEnabled());
    }
}

void TestCaseConverterView::savesItsInput()
{
    CaseConverterView view;
    view.input()->setText("kept");
    QVERIFY(view.savableFields().contains("input"));
}

QTEST_MAIN(TestCaseConverterView)
#include "tst_caseconverterview.moc"
