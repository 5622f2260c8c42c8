/*
 * Drives the SQL, word counter, Markdown and lorem ipsum pages through their own controls and
 * compares what they show. Each test builds a fresh view, while the fake clipboard and the list of
 * opened links are shared by the whole class and emptied after each test. Results that may arrive
 * later are polled with the QTRY macros, and plain checks mark the places where a view has to
 * answer before the call returns. Layout tests show the window and wait for it to be exposed
 * before they read positions.
 */
#include "core/sql/SqlFormatter.h"
#include "core/text_tools/LoremIpsum.h"
#include "core/text_tools/MarkdownTools.h"
#include "ui/kit/Kit.h"
#include "ui/kit/components/FilledButton.h"
#include "ui/text_views/LoremView.h"
#include "ui/text_views/MarkdownBrowser.h"
#include "ui/text_views/MarkdownPreviewView.h"
#include "ui/text_views/SqlView.h"
#include "ui/text_views/StatTiles.h"
#include "ui/text_views/WordCounterView.h"

#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace dexaro;

namespace {

// Gives no file name to either file question and keeps the last text put on the clipboard.
class FakeServices : public PlatformServices
{
public:
    std::optional<QString> openFileName(QWidget *, const QString &) override { return std::nullopt; }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
    std::optional<QString> clipboard;
};

// Collects the tile values in tile order, so a whole row of expectations is compared at once and a
// failure names the first index that differs.
QStringList tileValues(const WordCounterView &view)
{
    QStringList values;
    for (int i = 0; i < view.tiles()->count(); ++i)
        values << view.tiles()->tile(i)->value();
    return values;
}

// Walks the fragments of each block, a fragment being a run of text with one character format. The
// word must lie inside a single fragment: if its format changes halfway, it is not found.
bool documentHasStrikeOut(const QTextDocument *document, const QString &word)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(word) && it.fragment().charFormat().fontStrikeOut())
                return true;
        }
    }
    return false;
}

} // namespace

class TestTextViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sqlFollowsInputAndOptions();
    void wordCounterTiles_data();
    void wordCounterTiles();
    void wordCounterColumns();
    void markdownStartsWithSample();
    void markdownRendersAsYouType();
    void markdownCopiesStandardHtml();
    void markdownLinks_data();
    void markdownLinks();
    void markdownNeverFetches();
    void markdownSurvivesDeepNesting();
    void loremGeneratesOnEveryChange();
    void loremBarWrapsWhole_data();
    void loremBarWrapsWhole();
    void loremCountIsTyped();

private:
    FakeServices m_services;
    // Filled by the opener set in initTestCase instead of starting a real browser.
    QList<QUrl> m_opened;
};

void TestTextViews::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    PlatformServices::setInstance(&m_services);
    // The opener is set on the class, not on one browser, so it serves the browsers inside the
    // views as well. It captures this, which lives as long as the test run.
    MarkdownBrowser::setUrlOpener([this](const QUrl &url) { m_opened << url; });
}

// Qt Test calls this after each test function and after each data row, so the link rows can count
// from zero.
void TestTextViews::cleanup()
{
    m_services.clipboard.reset();
    m_opened.clear();
}

void TestTextViews::sqlFollowsInputAndOptions()
{
    SqlView view;
    OutputPane *output = view.transformView()->outputPane();
    view.transformView()->controller()->setText("select a, b from t");
    QTRY_COMPARE(output->text(), QString("SELECT\n  a,\n  b\nFROM t"));

    // The box starts checked, so this click turns upper case off and the keywords come out in
    // lower case.
    view.uppercaseBox()->click();
    QTRY_COMPARE(output->text(), QString("select\n  a,\n  b\nfrom t"));

    // The signal is emitted by hand, as a user's choice would do it. Index 1 stands for an indent
    // of four spaces.
    emit view.indentChoice()->activated(1);
    QTRY_COMPARE(output->text(), QString("select\n    a,\n    b\nfrom t"));

    QCOMPARE(view.savableFields().keys(), QStringList{"input"});
    view.savableFields()["input"].setText(SqlView::sample);
    // The options chosen above still hold when a saved text is put back, hence the width of 4 and
    // no upper case.
    QTRY_COMPARE(output->text(), SqlFormatter::format(SqlView::sample, 4, false));
}

void TestTextViews::wordCounterTiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");
    // No text gives "0 min", while even two words give "< 1 min".
    QTest::newRow("empty") << "" << QStringList{"0", "0", "0", "0", "0", "0", "0", "0 min"};
    // Eleven characters with the space and ten without it, in two words.
    QTest::newRow("hello world") << "Hello world"
                                 << QStringList{"2", "11", "10", "1", "1", "1", "11", "< 1 min"};
    QTest::newRow("sample") << WordCounterView::sample
                            << QStringList{"25", "162", "137", "3", "2", "4", "162", "< 1 min"};
}

void TestTextViews::wordCounterTiles()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    WordCounterView view;
    QCOMPARE(view.tiles()->tile(7)->label(), QString("Reading time"));
    // Other text goes in first, so the row for empty text shows that the tiles return to zero and
    // not just that they start there.
    view.controller()->setText("something else first");
    view.controller()->setText(text);
    QTRY_COMPARE(tileValues(view), values);
}

void TestTextViews::wordCounterColumns()
{
    WordCounterView view;
    view.resize(900, 600);
    view.show();
    // Tile positions mean something only once the layout has run for a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.tiles()->columns(), 4);
    const QRect first = view.tiles()->tile(0)->geometry();
    const QRect second = view.tiles()->tile(1)->geometry();
    // QRect::right() is the last pixel inside the rectangle, so one more is taken off. A tile from
    // 0 with a width of 100 has right 99, and with a gap g the next one starts at 100 + g, which
    // leaves exactly g.
    QCOMPARE(second.left() - first.right() - 1, StatTiles::gap);
    // With four columns, tile 4 is the first of the second row. bottom() is the last pixel inside
    // as well, hence the added 1.
    QCOMPARE(view.tiles()->tile(4)->geometry().top(), first.bottom() + 1 + StatTiles::gap);

    view.resize(500, 600);
    QTRY_COMPARE(view.tiles()->columns(), 2);
    // With two columns, tile 2 has moved to the start of the second row.
    QCOMPARE(view.tiles()->tile(2)->geometry().left(), 0);
}

void TestTextViews::markdownStartsWithSample()
{
    MarkdownPreviewView view;
    QCOMPARE(view.controller()->text(), MarkdownPreviewView::sample);
    const QString shown = view.browser()->toPlainText();
    QVERIFY(shown.contains("Release notes"));
    QVERIFY(shown.contains("Nested quotes work too."));
    // The task marker has become a ballot box character, and the space after it may be a plain or
    // a no-break one.
    QVERIFY(shown.contains("\u2611 Works offline") || shown.contains("\u2611\u00a0Works offline"));
    QVERIFY(!shown.contains("**"));
    QVERIFY(documentHasStrikeOut(view.browser()->document(), "no browser tabs"));
}

void TestTextViews::markdownRendersAsYouType()
{
    MarkdownPreviewView view;
    view.controller()->setText("~~gone~~ and www.example.com");
    // There is no waiting here: short text has to be rendered by the time setText returns.
    QVERIFY(documentHasStrikeOut(view.browser()->document(), "gone"));
    // A bare address without a scheme becomes a link with http put in front.
    QVERIFY(view.browser()->toHtml().contains("href=\"http://www.example.com\""));

    view.controller()->setText(QString());
    QVERIFY(view.browser()->toPlainText().trimmed().isEmpty());

    // A long document follows once typing pauses, laid out as far as it is scrolled.
    const QString longText = QString("word ").repeated(5000) + "~~tail~~";
    view.controller()->setText(longText);
    // The old, empty text may count as settled too, so the Markdown itself is compared before the
    // scroll bar is used.
    QTRY_VERIFY(view.browser()->markdown() == longText && view.browser()->isSettled());
    QScrollBar *bar = view.browser()->verticalScrollBar();
    // Each jump to the bottom can lengthen the document and raise the maximum, so it is repeated
    // until the struck-out word at the end is laid out, at most 100 times.
    for (int i = 0; i < 100 && !documentHasStrikeOut(view.browser()->document(), "tail"); ++i) {
        bar->setValue(bar->maximum());
        QTRY_VERIFY(view.browser()->isSettled());
    }
    QVERIFY(documentHasStrikeOut(view.browser()->document(), "tail"));
}

void TestTextViews::markdownCopiesStandardHtml()
{
    MarkdownPreviewView view;
    view.controller()->setText("# Hi\n\n- [x] done");
    view.copyHtmlButton()->click();
    // The copy is the output of the Markdown converter, not the browser's own toHtml(), which
    // would bring Qt's styling along.
    QCOMPARE(m_services.clipboard, std::optional<QString>(MarkdownTools::toHtml("# Hi\n\n- [x] done")));

    view.controller()->setText(QString());
    view.copyHtmlButton()->click();
    // The earlier copy is still on the fake clipboard, so this passes only if the click writes an
    // empty text over it.
    QCOMPARE(m_services.clipboard, std::optional<QString>(QString()));
}

void TestTextViews::markdownLinks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.com/a?b=1" << true;
    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("mailto") << "mailto:someone@example.com" << true;
    // QUrl turns the scheme into lower case while parsing, so this row is expected to open like
    // the plain https one.
    QTest::newRow("upper-case scheme") << "HTTPS://example.com" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("custom scheme") << "dexaro://settings" << false;
    // A relative address has no scheme at all and stays closed, as the empty one does.
    QTest::newRow("relative") << "docs/readme.md" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTextViews::markdownLinks()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    MarkdownBrowser browser;
    // Emitting the signal stands in for a click, so no document has to be loaded and no link has
    // to be found on screen.
    emit browser.anchorClicked(QUrl(address));
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
}

void TestTextViews::markdownNeverFetches()
{
    MarkdownBrowser browser;
    // An invalid variant means that the browser hands the document no data for this address.
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl("https://example.com/x.png")).isValid());
    QVERIFY(!browser.loadResource(QTextDocument::ImageResource, QUrl("file:///etc/hostname")).isValid());
    QVERIFY(!browser.loadResource(QTextDocument::StyleSheetResource, QUrl("https://example.com/a.css"))
                 .isValid());
    // A swatch address is the exception: its image is made from the colour in the address itself.
    // The middle pixel is read, so the edges of the swatch may look different.
    const QVariant swatch = browser.loadResource(QTextDocument::ImageResource, QUrl("swatch:ff0000ff"));
    QVERIFY(swatch.canConvert<QImage>());
    const QImage image = swatch.value<QImage>();
    QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(255, 0, 0));

    browser.setMarkdown("![a cat](https://example.com/cat.png) <img src=\"https://example.com/raw.png\">");
    // The image is not loaded, yet its alternative text has to stay readable.
    QVERIFY(browser.toPlainText().contains("a cat"));
}

void TestTextViews::markdownSurvivesDeepNesting()
{
    MarkdownBrowser browser;
    // Ten thousand quote levels must neither crash the browser nor swallow the text, and the raw
    // script tag after them has to show as ordinary characters.
    browser.setMarkdown(QString(">").repeated(10000) + " deep" + "\n\n<script>alert(1)</script>");
    QVERIFY(browser.toPlainText().contains("deep"));
    QVERIFY(browser.toPlainText().contains("<script>alert(1)</script>"));

    // The same for lists: one line opens 5000 levels of them.
    browser.setMarkdown(QString("- ").repeated(5000) + "listed");
    QVERIFY(browser.toPlainText().contains("listed"));
}

void TestTextViews::loremGeneratesOnEveryChange()
{
    LoremView view;
    // Paragraphs are separated by an empty line, so splitting there counts them. The page starts
    // with three.
    QCOMPARE(view.output().split("\n\n").size(), 3);
    QVERIFY(view.output().startsWith(LoremIpsum::classicSentence()));

    // Index 2 counts in words. The count of 3 carries over from the paragraphs, so three words are
    // expected before the stepper is touched.
    emit view.unitChoice()->activated(2);
    QCOMPARE(view.output().split(' ').size(), 3);
    view.countStepper()->setValue(8);
    QCOMPARE(view.output(), QString("Lorem ipsum dolor sit amet consectetur adipiscing elit"));

    // Index 1 counts in sentences, and with the box still checked the first sentence is the
    // classic one.
    emit view.unitChoice()->activated(1);
    view.countStepper()->setValue(1);
    QCOMPARE(view.output(), LoremIpsum::classicSentence());

    // This unchecks the box, so the text no longer opens with the classic sentence but still has
    // to end as a sentence.
    view.loremBox()->click();
    QVERIFY(view.output() != LoremIpsum::classicSentence());
    QVERIFY(view.output().endsWith('.'));

    const QString before = view.output();
    view.countStepper()->setValue(40);
    const QString forty = view.output();
    // Neither the unit nor the count changes here, so a different text shows that the button draws
    // a new one.
    view.generateButton()->click();
    QVERIFY(view.output() != forty);
    QVERIFY(before != forty);
}

// At page widths where the bar wraps onto two rows, both rows show whole.
void TestTextViews::loremBarWrapsWhole_data()
{
    QTest::addColumn<int>("width");
    for (int width : {320, 480, 600, 760, 1000})
        QTest::newRow(qPrintable(QString::number(width))) << width;
}

void TestTextViews::loremBarWrapsWhole()
{
    QFETCH(int, width);
    LoremView view;
    view.resize(width, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *bar = view.countStepper()->parentWidget();
    // The casts give the three controls one common type, which the braced list needs for its
    // element type to be deduced.
    for (QWidget *control :
         {static_cast<QWidget *>(view.countStepper()), static_cast<QWidget *>(view.loremBox()),
          static_cast<QWidget *>(view.generateButton())}) {
        // geometry() is relative to the parent, and rect() starts at 0,0 in the bar, so the two
        // compare directly as long as the controls are direct children of the bar. Wrapping may
        // raise the bar only after a further layout pass, hence the retry.
        QTRY_VERIFY2(bar->rect().contains(control->geometry()),
                     qPrintable(QString("%1 at %2,%3 %4x%5 outside the bar of height %6")
                                    .arg(control->objectName())
                                    .arg(control->x())
                                    .arg(control->y())
                                    .arg(control->width())
                                    .arg(control->height())
                                    .arg(bar->height())));
    }
}

void TestTextViews::loremCountIsTyped()
{
    LoremView view;
    QLineEdit *field = view.countStepper()->field();
    // With the old number selected, the first digit replaces it. Otherwise the digits would be
    // added to what is already there.
    field->selectAll();
    QTest::keyClicks(field, "12");
    QCOMPARE(view.countStepper()->value(), 12);
    // Typing alone is enough: the text follows without Enter and without leaving the field.
    QCOMPARE(view.output().split("\n\n").size(), 12);
}

QTEST_MAIN(TestTextViews)
#include "tst_textviews.moc"
