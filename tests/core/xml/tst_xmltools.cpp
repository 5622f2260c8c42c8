#include "core/errors/ToolException.h"
#include "core/xml/XmlSyntax.h"
#include "core/xml/XmlTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

using namespace dexaro;

namespace {

QString errorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const ToolException &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

const QString schema =
    QStringLiteral("<?xml version=\"1.0\"?>\n"
                   "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                   "  <xs:element name=\"order\">\n"
                   "    <xs:complexType>\n"
                   "      <xs:sequence>\n"
                   "        <xs:element name=\"item\" type=\"xs:string\" maxOccurs=\"unbounded\"/>\n"
                   "        <xs:element name=\"count\" type=\"xs:positiveInteger\"/>\n"
                   "      </xs:sequence>\n"
                   "      <xs:attribute name=\"id\" type=\"xs:int\" use=\"required\"/>\n"
                   "    </xs:complexType>\n"
                   "  </xs:element>\n"
                   "</xs:schema>");

} // namespace

// Formatting, minifying and validating XML: text content survives exactly,
// faults name their line and column, and nothing outside the input is read.
class TestXmlTools : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void minify_data();
    void minify();
    void notWellFormed_data();
    void notWellFormed();
    void billionLaughsStaysUnexpanded();
    void externalEntitiesAreNotRead_data();
    void externalEntitiesAreNotRead();
    void schemaCannotIncludeOrImport_data();
    void schemaCannotIncludeOrImport();
    void validate_data();
    void validate();
    void schemaErrors_data();
    void schemaErrors();
    void parallelUse();
    void tokens_data();
    void tokens();
};

void TestXmlTools::format_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("indent");
    QTest::addColumn<bool>("keepComments");
    QTest::addColumn<QString>("formatted");

    QTest::newRow("nested") << "<a><b>1</b><c/><d></d></a>"
                            << "  " << true << "<a>\n  <b>1</b>\n  <c/>\n  <d/>\n</a>\n";
    QTest::newRow("four spaces") << "<a><b><c/></b></a>"
                                 << "    " << true << "<a>\n    <b>\n        <c/>\n    </b>\n</a>\n";
    QTest::newRow("tab") << "<a><b/></a>"
                         << "\t" << true << "<a>\n\t<b/>\n</a>\n";
    QTest::newRow("reindents") << "<a>\n      <b>x</b>\n\n   <c/>\n</a>"
                               << "  " << true << "<a>\n  <b>x</b>\n  <c/>\n</a>\n";
    QTest::newRow("declaration kept as written")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?><a>é</a>"
        << "  " << true << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone='yes'?>\n<a>é</a>\n";
    QTest::newRow("comments kept") << "<!-- top --><a><!-- in --><b/></a>"
                                   << "  " << true << "<!-- top -->\n<a>\n  <!-- in -->\n  <b/>\n</a>\n";
    QTest::newRow("comments stripped") << "<!-- top --><a><!-- in --><b/></a>"
                                       << "  " << false << "<a>\n  <b/>\n</a>\n";
    QTest::newRow("mixed content kept")
        << "<doc><p>Hello <b>bold</b>  world</p></doc>"
        << "  " << true << "<doc>\n  <p>Hello <b>bold</b>  world</p>\n</doc>\n";
    QTest::newRow("cdata kept") << "<a><b><![CDATA[ <x> & ]]]]></b></a>"
                                << "  " << true << "<a>\n  <b><![CDATA[ <x> & ]]]]></b>\n</a>\n";
    QTest::newRow("preserve kept") << "<r><pre xml:space=\"preserve\">\n  <i>x</i>\n  </pre></r>"
                                   << "  " << true
                                   << "<r>\n  <pre xml:space=\"preserve\">\n  <i>x</i>\n  </pre>\n</r>\n";
    QTest::newRow("preserve inherited") << "<r xml:space=\"preserve\"><a> <b/> </a></r>"
                                        << "  " << true << "<r xml:space=\"preserve\"><a> <b/> </a></r>\n";
    QTest::newRow("whitespace-only text kept") << "<a><b>   </b></a>"
                                               << "  " << true << "<a>\n  <b>   </b>\n</a>\n";
    QTest::newRow("processing instructions")
        << "<?xml-stylesheet href=\"a.xsl\" type=\"text/xsl\"?><a><?php echo 1; ?><b/></a>"
        << "  " << true
        << "<?xml-stylesheet href=\"a.xsl\" type=\"text/xsl\"?>\n<a>\n  <?php echo 1; ?>\n  <b/>\n</a>\n";
    QTest::newRow("namespaces")
        << "<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\"><x:b x:c=\"2\" d=\"1\"/><e/></x:a>"
        << "  " << true
        << "<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\">\n  <x:b x:c=\"2\" d=\"1\"/>\n  <e/>\n</x:a>\n";
    QTest::newRow("escapes") << "<a t=\"&lt;&amp;&quot;'&#10;\">1 &lt; 2 &amp;&amp; 3 &gt; 2 \"q\"</a>"
                             << "  " << true
                             << "<a t=\"&lt;&amp;&quot;'&#10;\">1 &lt; 2 &amp;&amp; 3 &gt; 2 \"q\"</a>\n";
    QTest::newRow("carriage return reference") << "<a>x&#13;y</a>"
                                               << "  " << true << "<a>x&#13;y</a>\n";
    QTest::newRow("internal entity kept as reference")
        << "<!DOCTYPE a [<!ENTITY e \"expanded\">]><a><b>&e;</b></a>"
        << "  " << true << "<!DOCTYPE a [\n<!ENTITY e \"expanded\">\n]>\n<a>\n  <b>&e;</b>\n</a>\n";
    QTest::newRow("unicode") << "<a><b>😀 é</b></a>"
                             << "  " << true << "<a>\n  <b>😀 é</b>\n</a>\n";
}

void TestXmlTools::format()
{
    QFETCH(QString, xml);
    QFETCH(QString, indent);
    QFETCH(bool, keepComments);
    QFETCH(QString, formatted);
    QCOMPARE(XmlTools::format(xml, {indent, keepComments}), formatted);
    // Formatting what was formatted changes nothing.
    QCOMPARE(XmlTools::format(formatted, {indent, keepComments}), formatted);
}

void TestXmlTools::minify_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("keepComments");
    QTest::addColumn<QString>("minified");

    QTest::newRow("drops whitespace between elements") << "<a>\n  <b> x </b>\n  <!-- c -->\n  <d/>\n</a>\n"
                                                       << false << "<a><b> x </b><d/></a>";
    QTest::newRow("keeps comments") << "<a>\n  <!-- c -->\n</a>" << true << "<a><!-- c --></a>";
    QTest::newRow("keeps mixed and preserved text")
        << "<a>\n <p>one <b>two</b> </p>\n <q xml:space=\"preserve\"> <r/> </q>\n</a>" << false
        << "<a><p>one <b>two</b> </p><q xml:space=\"preserve\"> <r/> </q></a>";
    QTest::newRow("declaration stays")
        << "<?xml version=\"1.0\"?>\n<a>\n <b/>\n</a>" << false << "<?xml version=\"1.0\"?><a><b/></a>";
}

void TestXmlTools::minify()
{
    QFETCH(QString, xml);
    QFETCH(bool, keepComments);
    QFETCH(QString, minified);
    QCOMPARE(XmlTools::minify(xml, keepComments), minified);
}

void TestXmlTools::notWellFormed_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("error");

    QTest::newRow("mismatched tag") << "<a>\n  <b></a>"
                                    << "Opening and ending tag mismatch: b line 2 and a at line 2, column 10";
    QTest::newRow("unclosed") << "<a>"
                              << "at line 1, column 4";
    QTest::newRow("empty") << ""
                           << "Document is empty at line 1, column 1";
    QTest::newRow("two roots") << "<a/><b/>"
                               << "Extra content at the end of the document at line 1, column 5";
    QTest::newRow("bad attribute") << "<a x=1/>"
                                   << "at line 1, column 6";
    QTest::newRow("undefined entity") << "<a>&nope;</a>"
                                      << "Entity 'nope' not defined at line 1, column 10";
    QTest::newRow("undeclared prefix") << "<a>\n<y:b/></a>"
                                       << "Namespace prefix y on b is not defined at line 2, column 5";
    QTest::newRow("bad character") << QStringLiteral("<a>\u0001</a>") << "at line 1";
}

void TestXmlTools::notWellFormed()
{
    QFETCH(QString, xml);
    QFETCH(QString, error);
    const QString message = errorOf([&] { XmlTools::format(xml); });
    QVERIFY2(message.contains(error), qPrintable(message));
    QCOMPARE(errorOf([&] { XmlTools::checkWellFormed(xml); }), message);
}

void TestXmlTools::billionLaughsStaysUnexpanded()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n");
    for (int level = 1; level <= 9; ++level) {
        const QString previous = level == 1 ? QStringLiteral("lol") : QStringLiteral("lol%1").arg(level - 1);
        xml += QStringLiteral(" <!ENTITY lol%1 \"%2\">\n")
                   .arg(level)
                   .arg(QStringLiteral("&%1;").arg(previous).repeated(10));
    }
    xml += QStringLiteral("]>\n<lolz>&lol9;</lolz>\n");
    QString formatted;
    const QString error = errorOf([&] { formatted = XmlTools::format(xml); });
    if (formatted.isEmpty()) {
        QVERIFY2(!error.isEmpty() && error != QStringLiteral("(no error)"), qPrintable(error));
        return;
    }
    QVERIFY(formatted.contains(QStringLiteral("<lolz>&lol9;</lolz>")));
    QVERIFY(formatted.size() < 4000);
    QVERIFY(!XmlTools::minify(xml).contains(QStringLiteral("lollollol")));
}

void TestXmlTools::externalEntitiesAreNotRead_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("file entity") << "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://%1\">]>\n<r>&xxe;</r>";
    QTest::newRow("plain path entity") << "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"%1\">]>\n<r>&xxe;</r>";
    QTest::newRow("http entity")
        << "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"http://127.0.0.1:9/%1\">]>\n<r>&xxe;</r>";
    QTest::newRow("parameter entity")
        << "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://%1\"> %p;]>\n<r>&xxe;</r>";
    QTest::newRow("external DTD") << "<!DOCTYPE r SYSTEM \"file://%1\">\n<r>&xxe;</r>";
    QTest::newRow("attribute default") << "<!DOCTYPE r SYSTEM \"file://%1\">\n<r/>";
}

void TestXmlTools::externalEntitiesAreNotRead()
{
    QFETCH(QString, xml);
    // A file that would show in the output if it were ever read; it is also
    // a DTD that defines the entity and a default attribute.
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!ENTITY xxe \"TOPSECRET\"><!ATTLIST r leak CDATA \"TOPSECRET\">TOPSECRET");
    file.close();
    xml = xml.arg(secret);

    for (const auto &run : {std::function<QString()>([&] { return XmlTools::format(xml); }),
                            std::function<QString()>([&] { return XmlTools::minify(xml); })}) {
        QString output;
        const QString error = errorOf([&] { output = run(); });
        QVERIFY2(!output.contains(QStringLiteral("TOPSECRET")), qPrintable(output));
        QVERIFY2(!error.contains(QStringLiteral("TOPSECRET")), qPrintable(error));
    }
}

void TestXmlTools::schemaCannotIncludeOrImport_data()
{
    QTest::addColumn<QString>("reference");
    QTest::newRow("include file") << "<xs:include schemaLocation=\"file://%1\"/>";
    QTest::newRow("include path") << "<xs:include schemaLocation=\"%1\"/>";
    QTest::newRow("import file") << "<xs:import namespace=\"urn:other\" schemaLocation=\"file://%1\"/>";
    QTest::newRow("include http") << "<xs:include schemaLocation=\"http://127.0.0.1:9/x.xsd\"/>";
}

void TestXmlTools::schemaCannotIncludeOrImport()
{
    QFETCH(QString, reference);
    // The included schema would make <secret/> valid if it were read.
    QTemporaryDir dir;
    const QString included = dir.filePath(QStringLiteral("included.xsd"));
    QFile file(included);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"secret\"/></xs:schema>");
    file.close();
    const QString xsd =
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">%1\n"
                       "<xs:element name=\"open\"/></xs:schema>")
            .arg(reference.contains(QStringLiteral("%1")) ? reference.arg(included) : reference);
    XmlValidation validation;
    const QString error = errorOf([&] { validation = XmlTools::validate(QStringLiteral("<secret/>"), xsd); });
    QVERIFY2(!validation.valid, qPrintable(validation.errors.join(QLatin1Char('\n'))));
    if (error == QStringLiteral("(no error)"))
        QVERIFY(validation.errors.value(0).contains(QStringLiteral("No matching global declaration")));
}

void TestXmlTools::validate_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("valid") << "<order id=\"7\">\n  <item>pen</item>\n  <count>2</count>\n</order>" << true
                           << QStringList();
    QTest::newRow("wrong type and missing attribute")
        << "<order>\n  <item>pen</item>\n  <count>zero</count>\n</order>" << false
        << QStringList{
               "Element 'order': The attribute 'id' is required but missing at line 1",
               "Element 'count': 'zero' is not a valid value of the atomic type 'xs:positiveInteger' at "
               "line 3"};
    QTest::newRow("unexpected element")
        << "<order id=\"1\"><count>1</count></order>" << false
        << QStringList{"Element 'count': This element is not expected. Expected is "
                       "( item ) at line 1"};
}

void TestXmlTools::validate()
{
    QFETCH(QString, xml);
    QFETCH(bool, valid);
    QFETCH(QStringList, errors);
    const XmlValidation validation = XmlTools::validate(xml, schema);
    QCOMPARE(validation.valid, valid);
    QCOMPARE(validation.errors, errors);
}

void TestXmlTools::schemaErrors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("xsd");
    QTest::addColumn<QString>("error");
    QTest::newRow("document not well-formed") << "<order>" << schema << "at line 1, column 8";
    QTest::newRow("schema not well-formed") << "<order/>"
                                            << "<xs:schema>\n<x>"
                                            << "Schema: ";
    QTest::newRow("schema not an XSD") << "<order/>"
                                       << "<notaschema/>"
                                       << "Schema: ";
    QTest::newRow("empty schema") << "<order/>"
                                  << ""
                                  << "Schema: Document is empty";
}

void TestXmlTools::schemaErrors()
{
    QFETCH(QString, xml);
    QFETCH(QString, xsd);
    QFETCH(QString, error);
    const QString message = errorOf([&] { XmlTools::validate(xml, xsd); });
    QVERIFY2(message.contains(error), qPrintable(message));
}

void TestXmlTools::parallelUse()
{
    // Work runs on worker threads: the library's set-up and error handling
    // must hold up when several conversions run at once.
    QList<int> runs(64);
    std::iota(runs.begin(), runs.end(), 0);
    const QList<QString> results = QtConcurrent::blockingMapped(runs, [](int i) {
        if (i % 3 == 0)
            return errorOf([] { XmlTools::format(QStringLiteral("<a><b></a>")); });
        if (i % 3 == 1)
            return XmlTools::validate(QStringLiteral("<order/>"), schema).errors.value(0);
        return XmlTools::format(QStringLiteral("<a><b/></a>"));
    });
    for (int i = 0; i < results.size(); ++i) {
        const QString &expected =
            i % 3 == 0
                ? QStringLiteral("Opening and ending tag mismatch: b line 1 and a at line 1, column 11")
            : i % 3 == 1
                ? QStringLiteral("Element 'order': The attribute 'id' is required but missing at line 1")
                : QStringLiteral("<a>\n  <b/>\n</a>\n");
        QCOMPARE(results.at(i), expected);
    }
}

void TestXmlTools::tokens_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("tokens"); // "text:kind"
    QTest::newRow("element") << "<a x=\"1\">t &amp; u</a>"
                             << QStringList{"<:4",     "a:0",  "x:0", "\"1\":1", ">:4",
                                            "&amp;:3", "</:4", "a:0", ">:4"};
    QTest::newRow("markup") << "<?xml version='1.0'?><!--c--><b/><![CDATA[<x>]]>"
                            << QStringList{"<?xml version='1.0'?>:4", "<!--c-->:4", "<:4", "b:0", "/>:4",
                                           "<![CDATA[<x>]]>:4"};
    QTest::newRow("unfinished") << "<a b=\"x<c" << QStringList{"<:4", "a:0", "b:0", "\"x<c:1"};
    QTest::newRow("lone ampersand") << "a & b &c" << QStringList();
}

void TestXmlTools::tokens()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, tokens);
    const QList<qint32> list = XmlSyntax::tokenize(xml);
    QStringList shown;
    for (qsizetype i = 0; i + 2 < list.size(); i += 3)
        shown << xml.mid(list[i], list[i + 1] - list[i]) + QLatin1Char(':') + QString::number(list[i + 2]);
    QCOMPARE(shown, tokens);
}

QTEST_GUILESS_MAIN(TestXmlTools)
#include "tst_xmltools.moc"
