#include "core/text_tools/MarkdownTools.h"
#include "ui/kit/Kit.h"
#include "ui/text_views/MarkdownBrowser.h"
#include "ui/text_views/MarkdownPreviewView.h"

#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

namespace {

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

} // namespace

// The Markdown page: what "Copy HTML" copies.
class TestMarkdownView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copiedHtmlIsSafeUnlessRawHtmlIsKept_data();
    void copiedHtmlIsSafeUnlessRawHtmlIsKept();

private:
    FakeServices m_services;
};

void TestMarkdownView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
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
    QVERIFY(!view.keepRawHtmlBox()->isChecked());
    view.copyHtmlButton()->click();
    QCOMPARE(m_services.clipboard, std::optional<QString>(safe));

    view.keepRawHtmlBox()->click();
    view.copyHtmlButton()->click();
    QCOMPARE(m_services.clipboard, std::optional<QString>(kept));
}

QTEST_MAIN(TestMarkdownView)
#include "tst_markdownview.moc"
