/*
 * Runs the Markdown page's copy button and the pieces of its preview against expected HTML and
 * text. Clicks go through a real preview view, and what it copies lands in the fake services
 * registered before the first test. The piece tests call the cutting function directly, while the
 * scrolling and ordering tests drive a bare browser, whose work on long text goes on after the
 * setter returns. Those tests wait for the browser to settle before they read it.
 */
#include "core/text_tools/MarkdownTools.h"
#include "ui/kit/Kit.h"
#include "ui/text_views/MarkdownBrowser.h"
#include "ui/text_views/MarkdownPieces.h"
#include "ui/text_views/MarkdownPreviewView.h"

#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

namespace {

// Answers both file questions with nullopt, as a cancelled dialog would, and records clipboard
// writes for the tests to read.
class FakeServices : public PlatformServices
{
public:
    std::optional<QString> openFileName(QWidget *, const QString &) override { return std::nullopt; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
    // Stays nullopt until the first write, so copying an empty text can be told from not copying
    // at all.
    std::optional<QString> clipboard;
};

} // namespace

// The Markdown page: what "Copy HTML" copies, and a preview that shows long
// texts piece by piece.
class TestMarkdownView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copiedHtmlIsSafeUnlessRawHtmlIsKept_data();
    void copiedHtmlIsSafeUnlessRawHtmlIsKept();
    void piecesHoldTheWholeDocument_data();
    void piecesHoldTheWholeDocument();
    void longTextIsLaidOutAsFarAsScrolled();
    void laterTextWinsOverALongOneStillConverting();

private:
    FakeServices m_services;
};

void TestMarkdownView::initTestCase()
{
    // Test mode makes Qt use separate standard locations, so a run leaves the user's own settings
    // and data alone.
    QStandardPaths::setTestModeEnabled(true);
    // The registered object is a member of the test class and so outlives the views that each test
    // creates on the stack.
    PlatformServices::setInstance(&m_services);
}

void TestMarkdownView::copiedHtmlIsSafeUnlessRawHtmlIsKept_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("safe");
    QTest::addColumn<QString>("kept");
    QTest::newRow("img onerror") << "<img src=x onerror=alert(1)>"
                                 << "<p>&lt;img src=x onerror=alert(1)&gt;</p>\n"
                                 << "<img src=x onerror=alert(1)>\n";
    QTest::newRow("javascript link") << "[x](javascript:alert(1))"
                                     << "<p>x</p>\n"
                                     << "<p><a href=\"javascript:alert(1)\">x</a></p>\n";
    QTest::newRow("inline tag") << "a <b onclick=\"f()\">b</b>"
                                << "<p>a &lt;b onclick=&quot;f()&quot;&gt;b&lt;/b&gt;</p>\n"
                                << "<p>a <b onclick=\"f()\">b</b></p>\n";
}

void TestMarkdownView::copiedHtmlIsSafeUnlessRawHtmlIsKept()
{
    QFETCH(QString, markdown);
    QFETCH(QString, safe);
    QFETCH(QString, kept);
    MarkdownPreviewView view;
    view.controller()->setText(markdown);
    // The click further down toggles the box, so it turns raw HTML on only if the box starts
    // unchecked.
    QVERIFY(!view.keepRawHtmlBox()->isChecked());
    view.copyHtmlButton()->click();
    QCOMPARE(m_services.clipboard, std::optional<QString>(safe));

    // The text is not set again: the second copy has to follow the box alone.
    view.keepRawHtmlBox()->click();
    view.copyHtmlButton()->click();
    QCOMPARE(m_services.clipboard, std::optional<QString>(kept));
}

void TestMarkdownView::piecesHoldTheWholeDocument_data()
{
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("unit"); // counted in the pieces and in the whole preview
    QTest::addColumn<int>("maxPieceSize");
    QString table = "| id | name |\n|---|---|\n";
    for (int i = 0; i < 3000; ++i)
        table += QString("| %1 | row %1 |\n").arg(i);
    QTest::newRow("table of 3000 rows") << table << "</tr>" << 8000;
    // This is 15000 times 7 characters, or 105000 in a single paragraph with no block boundary, so
    // with a limit of 8000 the cuts must fall inside the paragraph.
    QTest::newRow("one long paragraph of emphasis") << QString("*a*x*b*").repeated(15000) << "<em>" << 8000;
    QTest::newRow("many blocks") << QString("# Title\n\ntext **bold**\n\n> quote\n\n").repeated(2000) << "<h1"
                                 << 8000;
}

// Cut for layout, the pieces still hold every row, emphasis and block of the
// preview, each piece a whole sequence of blocks (tables closed).
void TestMarkdownView::piecesHoldTheWholeDocument()
{
    QFETCH(QString, markdown);
    QFETCH(QString, unit);
    QFETCH(int, maxPieceSize);
    const QStringList pieces = previewPieces(markdown);
    // Without a lower bound, a function that returned no pieces or very few could get through much
    // of the loop unnoticed.
    QVERIFY(pieces.size() > 10);
    qsizetype units = 0;
    for (const QString &piece : pieces) {
        QVERIFY2(piece.size() <= maxPieceSize, qPrintable(QString::number(piece.size())));
        // Equal counts of opening and closing tags show that a table cut between rows is closed in
        // its piece and opened again in the next one.
        QCOMPARE(piece.count("<table"), piece.count("</table>"));
        QCOMPARE(piece.count("<p>"), piece.count("</p>"));
        units += piece.count(unit);
    }
    // A unit that is lost, doubled or split across a cut changes the sum. With 3000 rows and a
    // header row, for example, both sides should count 3001 row ends.
    QCOMPARE(units, previewHtml(markdown).count(unit));
}

void TestMarkdownView::longTextIsLaidOutAsFarAsScrolled()
{
    QString markdown;
    for (int i = 0; i < 1500; ++i)
        markdown += QString("## Part %1\n\nText of part %1 with *emphasis*.\n\n").arg(i);
    // Shorter text would not reach the piecewise layout, and the checks below would prove nothing
    // about it.
    QVERIFY(markdown.size() >= MarkdownBrowser::piecewiseFrom);
    MarkdownBrowser browser;
    browser.resize(600, 400);
    browser.show();
    browser.setMarkdown(markdown);
    QTRY_VERIFY(browser.isSettled());
    QVERIFY(browser.toPlainText().startsWith("Part 0"));
    QVERIFY(!browser.toPlainText().contains("Part 1499")); // not laid out before it is reached

    QScrollBar *bar = browser.verticalScrollBar();
    // Reaching the bottom lets more text be laid out, which moves the maximum further down, so the
    // scroll is repeated. The bound of 2000 ends the loop if the last part does not turn up.
    for (int i = 0; i < 2000 && !browser.toPlainText().contains("Part 1499"); ++i) {
        bar->setValue(bar->maximum());
        QTRY_VERIFY(browser.isSettled());
    }
    QVERIFY(browser.toPlainText().contains("Text of part 1499 with emphasis."));

    // Changed text keeps the place the reader had reached.
    const int position = bar->value();
    browser.setMarkdown(markdown + "tail");
    // The browser was already settled with the old text, so the ending is checked too, to be sure
    // the new text has been taken over.
    QTRY_VERIFY(browser.isSettled() && browser.markdown().endsWith("tail"));
    QTRY_COMPARE(bar->value(), position);
}

void TestMarkdownView::laterTextWinsOverALongOneStillConverting()
{
    MarkdownBrowser browser;
    // These 160000 characters are still being converted when the next call replaces them.
    browser.setMarkdown(QString("# long\n\n").repeated(20000));
    browser.setMarkdown("~~short~~");
    // Read without waiting: a short text is shown before the setter returns.
    QVERIFY(browser.toPlainText().contains("short"));
    // Running the event loop for a while gives a late result of the long text time to arrive and
    // overwrite the short one, which the last comparison would catch.
    QTest::qWait(200);
    QTRY_VERIFY(browser.isSettled());
    QCOMPARE(browser.toPlainText().trimmed(), QString("short"));
}

QTEST_MAIN(TestMarkdownView)
#include "tst_markdownview.moc"
