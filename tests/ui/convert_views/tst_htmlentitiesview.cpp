/*
 * Checks that HtmlEntitiesView turns text into HTML entities and back. Each test builds its own
 * view, fills the input pane through the sample button or the controller, and reads the output
 * pane at once, so the conversion must be finished when the call returns. Emitting activated(1) on
 * the direction choice switches the view to decoding.
 */
#include "ui/convert_views/HtmlEntitiesView.h"
#include "ui/kit/Kit.h"

#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

class TestHtmlEntitiesView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void encodesAndDecodesTheSample();
    void nonAsciiOptionOnlyWhileEncoding();
};

void TestHtmlEntitiesView::encodesAndDecodesTheSample()
{
    HtmlEntitiesView view;
    TransformView *transform = view.transformView();
    transform->inputPane()->sampleButton()->click();
    QCOMPARE(transform->outputPane()->text(),
             QString::fromUtf8(
                 "&lt;p class=&quot;note&quot;&gt;Fish &amp; chips — 5 € at Café &quot;L&#39;Étoile&quot; "
                 "🚀&lt;/p&gt;"));
    emit view.directionChoice()->activated(1);
    transform->inputPane()->sampleButton()->click();
    // The sample button follows the direction: it now loads the encoded form, which must decode to
    // the plain sample.
    QVERIFY(transform->inputPane()->controller()->text().contains("&eacute;"));
    QCOMPARE(transform->outputPane()->text(), HtmlEntitiesView::sampleText());
    QCOMPARE(transform->inputPane()->title(), "HTML");
}

void TestHtmlEntitiesView::nonAsciiOptionOnlyWhileEncoding()
{
    HtmlEntitiesView view;
    TransformView *transform = view.transformView();
    transform->inputPane()->controller()->setText(QString::fromUtf8("é & ü"));
    QCOMPARE(transform->outputPane()->text(), QString::fromUtf8("é &amp; ü"));
    view.nonAsciiCheck()->click();
    QCOMPARE(transform->outputPane()->text(), "&eacute; &amp; &uuml;");
    emit view.directionChoice()->activated(1);
    QVERIFY(!view.nonAsciiCheck()->isVisibleTo(&view));
    QVERIFY(view.decodeHint()->isVisibleTo(&view));
    // Switching direction leaves the input alone, so "é & ü" itself is decoded, and a lone & must
    // pass through unchanged.
    QCOMPARE(transform->outputPane()->text(), QString::fromUtf8("é & ü"));
}

QTEST_MAIN(TestHtmlEntitiesView)
#include "tst_htmlentitiesview.moc"
