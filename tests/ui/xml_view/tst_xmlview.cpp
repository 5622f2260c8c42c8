/*
 * Works the XML page the way a user would, by choosing modes, ticking options and filling in its
 * two inputs, and compares the output, the banner and the saved file. Small inputs are read back
 * right after they are set, while large ones are computed in the background and have to be waited
 * for. In validation mode the result is a verdict in the banner, with the schema coming from the
 * second input. The view is shown in each test, because many checks ask whether a part of it is
 * visible.
 */
#include "tests/ui/kit/FakeServices.h"
#include "ui/kit/Kit.h"
#include "ui/xml_view/XmlSamples.h"
#include "ui/xml_view/XmlView.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dexaro;

namespace {

// Reads the current result in the form that suits the mode: the verdict when validating, the text
// otherwise. A failure comes back as text with a prefix, so a comparison that goes wrong prints
// the reason.
QString output(XmlView &view)
{
    const auto &result = view.live()->result();
    if (!result.value)
        return QStringLiteral("error: ") + result.error.value_or(QString());
    return view.mode() == XmlView::Mode::validate ? result.value->verdict : result.value->text;
}

} // namespace

// The XML page: modes and options recompute at once, validation takes the
// schema from the second input, faults point into the input they come from,
// and the saved fields bring the mode and schema back.
class TestXmlView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void formatAndMinify();
    void sampleFormats();
    void validation_data();
    void validation();
    void errorPointsIntoItsInput_data();
    void errorPointsIntoItsInput();
    void largeInputFormatsInBackground();
    void saveTarget();
    void savableFields();
};

void TestXmlView::formatAndMinify()
{
    XmlView view;
    // Children of a window that is not shown report isVisible() as false, which would make the
    // visibility checks below meaningless.
    view.show();
    view.xml()->setText(QStringLiteral("<a><!-- c --><b>x</b></a>"));
    // There is no waiting: a small input is computed before setText returns.
    QCOMPARE(output(view), QStringLiteral("<a>\n  <!-- c -->\n  <b>x</b>\n</a>\n"));
    emit view.indentChoice()->activated(2); // Tab
    QCOMPARE(output(view), QStringLiteral("<a>\n\t<!-- c -->\n\t<b>x</b>\n</a>\n"));
    // The comment goes together with its line, and the tab indent chosen before stays in force.
    view.commentsCheck()->click();
    QCOMPARE(output(view), QStringLiteral("<a>\n\t<b>x</b>\n</a>\n"));

    emit view.modeChoice()->activated(1); // Minify
    QVERIFY(!view.indentChoice()->isVisible());
    // The comments are still switched off from the previous mode, so options carry over when the
    // mode changes.
    QCOMPARE(output(view), QStringLiteral("<a><b>x</b></a>"));
    view.commentsCheck()->click();
    QCOMPARE(output(view), QStringLiteral("<a><!-- c --><b>x</b></a>"));
    // The schema input belongs to validation only, so it stays hidden while the output is showing.
    QVERIFY(view.outputPane()->isVisible());
    QVERIFY(!view.xsdPane()->isVisible());
}

void TestXmlView::sampleFormats()
{
    XmlView view;
    view.show();
    view.xmlPane()->sampleButton()->click();
    QVERIFY(!view.banner()->isVisible());
    QVERIFY2(output(view).startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                    "<!-- An order from the shop -->\n<order id=\"7\">\n"
                                                    "  <customer>Mira</customer>\n  <items>\n")),
             qPrintable(output(view)));
    // An element that mixes text and tags stays on one line, since added line breaks would become
    // part of its text.
    QVERIFY(output(view).contains(QStringLiteral("<note>Leave it <b>at the door</b>, please.</note>")));
    // xml:space="preserve" keeps the blanks at both ends and the double ones between the letters.
    QVERIFY(output(view).contains(QStringLiteral("<code xml:space=\"preserve\">  A  B  </code>")));
}

void TestXmlView::validation_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("xsd");
    QTest::addColumn<bool>("isError");
    QTest::addColumn<QString>("message");
    QTest::newRow("sample matches") << xmlsamples::document() << xmlsamples::schema() << false
                                    << "Valid · the document matches the schema";
    // A missing schema is no error: the document is only checked for being well-formed, and the
    // message asks for an XSD.
    QTest::newRow("no schema") << "<a/>"
                               << "" << false << "Well-formed XML · add an XSD to validate against it";
    // Both faults are reported, one per line of the message, and not just the first.
    QTest::newRow("does not match")
        << "<order id=\"x\"/>" << xmlsamples::schema() << true
        << "Element 'order', attribute 'id': 'x' is not a valid value of the atomic "
           "type 'xs:int' at line 1\nElement 'order': Missing child element(s). "
           "Expected is ( customer ) at line 1";
}

void TestXmlView::validation()
{
    QFETCH(QString, xml);
    QFETCH(QString, xsd);
    QFETCH(bool, isError);
    QFETCH(QString, message);
    XmlView view;
    view.show();
    // Index 2 is validation, which swaps the output for the schema input and hides the comment
    // option.
    emit view.modeChoice()->activated(2);
    QVERIFY(view.xsdPane()->isVisible());
    QVERIFY(!view.outputPane()->isVisible());
    QVERIFY(!view.commentsCheck()->isVisible());
    view.xsd()->setText(xsd);
    view.xml()->setText(xml);
    QTRY_VERIFY(view.banner()->isVisible());
    QCOMPARE(view.banner()->message(), message);
    QCOMPARE(view.banner()->isError(), isError);
}

void TestXmlView::errorPointsIntoItsInput_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("xsd");
    QTest::addColumn<bool>("inSchema");
    QTest::newRow("document") << "<a>\n<b></a>"
                              << "" << false;
    // The document is fine here and the schema breaks off with its elements open, so the fault has
    // to lead to the second input.
    QTest::newRow("schema") << "<a/>"
                            << "<xs:schema>\n<x>" << true;
}

void TestXmlView::errorPointsIntoItsInput()
{
    QFETCH(QString, xml);
    QFETCH(QString, xsd);
    QFETCH(bool, inSchema);
    XmlView view;
    view.show();
    emit view.modeChoice()->activated(2);
    view.xsd()->setText(xsd);
    view.xml()->setText(xml);
    QTRY_VERIFY(view.banner()->isVisible());
    QVERIFY(view.banner()->isError());
    // A message without a position could not be followed into the text, so this is checked before
    // the jump.
    QVERIFY2(view.banner()->pointsIntoText(), qPrintable(view.banner()->message()));
    QVERIFY(view.banner()->showErrorInText());
    CodeField *expected = inSchema ? view.xsdPane()->editor() : view.xmlPane()->editor();
    // Focus depends on the window being activated, which may take a moment, hence the retry.
    QTRY_VERIFY(expected->hasFocus());
}

void TestXmlView::largeInputFormatsInBackground()
{
    XmlView view;
    view.show();
    QString xml = QStringLiteral("<list>");
    // The loop stops at the first size that reaches the threshold, so the input stays large enough
    // if the constant is changed.
    while (xml.size() < LiveComputeBase::backgroundThreshold)
        xml += QStringLiteral("<item n=\"1\">text</item>");
    xml += QStringLiteral("</list>");
    view.xml()->setText(xml);
    // setText has returned without a result, which shows that the work has left the calling
    // thread's path.
    QVERIFY(view.live()->result().busy);
    QTRY_VERIFY_WITH_TIMEOUT(!view.live()->result().busy, 10000);
    QVERIFY(output(view).startsWith(QStringLiteral("<list>\n  <item n=\"1\">text</item>\n")));
}

void TestXmlView::saveTarget()
{
    // Declared before the view and therefore destroyed after it, so the services last as long as
    // the view may use them.
    FakeServices services;
    // The directory and the file saved in it are deleted when the test ends.
    QTemporaryDir dir;
    services.saveAnswer = dir.filePath(QStringLiteral("out.xml"));
    XmlView view;
    view.show();
    // The blanks between the tags are there to be dropped by minifying.
    view.xml()->setText(QStringLiteral("<a> <b/> </a>"));
    emit view.modeChoice()->activated(1);
    view.outputPane()->save();
    // The proposed file name follows the mode that is active when saving.
    QCOMPARE(services.lastProposedName, QStringLiteral("minified.xml"));
    QFile file(*services.saveAnswer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are compared exactly: minified XML has no line break at the end, unlike the
    // formatted output.
    QCOMPARE(file.readAll(), QByteArray("<a><b/></a>"));
}

void TestXmlView::savableFields()
{
    XmlView view;
    view.show();
    // The fields are fetched once, before anything changes. They read and write the live view,
    // which is why the mode can be read back through them below.
    const QMap<QString, SavableField> fields = view.savableFields();
    QCOMPARE(fields.keys(), QStringList({"input", "mode", "xsd"}));
    // Restoring the mode by its name has to move the mode choice as well, not only the view's
    // inner state.
    fields.value(QStringLiteral("mode")).setText(QStringLiteral("validate"));
    fields.value(QStringLiteral("xsd")).setText(xmlsamples::schema());
    fields.value(QStringLiteral("input")).setText(xmlsamples::document());
    QCOMPARE(view.mode(), XmlView::Mode::validate);
    QCOMPARE(view.modeChoice()->currentIndex(), 2);
    QCOMPARE(fields.value(QStringLiteral("mode")).text(), QStringLiteral("validate"));
    // The verdict needs all three fields, so it shows that the restored mode, schema and document
    // work together.
    QTRY_COMPARE(view.banner()->message(), QStringLiteral("Valid · the document matches the schema"));
}

QTEST_MAIN(TestXmlView)
#include "tst_xmlview.moc"
