/*
 * Pins the fixed tool table: its size, its categories, and the trip from a tool to its name and
 * back. The expected counts, label order and indexes are literals here, so adding, removing or
 * moving a tool means changing them as well.
 */
#include "app/tools/Tool.h"

#include <QSet>
#include <QTest>

using namespace dexaro;

class TestTools : public QObject
{
    Q_OBJECT

private slots:
    void countsAndSections()
    {
        QCOMPARE(tools::all().size(), 31);
        QCOMPARE(tools::categories().size(), 8);
        QStringList labels;
        for (ToolCategory category : tools::categories()) {
            labels << tools::label(category);
            bool hasTool = false;
            // Scans the full tool list for each category, so a category without tools fails and is
            // named in the message.
            for (Tool tool : tools::all())
                hasTool = hasTool || tools::category(tool) == category;
            QVERIFY2(hasTool, qPrintable(tools::debugName(category)));
        }
        QCOMPARE(labels, QStringList({"Data", "Formatters", "Text", "Hashing", "Encoding", "Converters", "DB",
                                      "Image"}));
    }

    void namesAreUniqueAndRoundTrip()
    {
        QSet<QString> names;
        for (Tool tool : tools::all()) {
            names.insert(tools::name(tool));
            // If two tools shared a name, byName could return just one of them and the other would
            // fail here.
            QCOMPARE(tools::byName(tools::name(tool)), std::optional<Tool>(tool));
            QVERIFY(!tools::title(tool).isEmpty());
            QVERIFY(!tools::description(tool).isEmpty());
        }
        // The set drops duplicates, so one repeated name would leave 30.
        QCOMPARE(names.size(), 31);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << "jsonViewer" << 0;
        // Indexes start at 0, so the last of 31 tools is 30.
        QTest::newRow("last") << "gzip" << 30;
        QTest::newRow("wrong case") << "JsonViewer" << -1;
        QTest::newRow("prefix") << "json" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("padded") << " sql" << -1;
    }

    void lookup()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        const std::optional<Tool> tool = tools::byName(name);
        // A miss becomes -1, because 0 is already the index of jsonViewer.
        QCOMPARE(tool ? tools::index(*tool) : -1, expected);
    }

    void fieldsOfSelectedTools()
    {
        QCOMPARE(tools::title(Tool::charInspector), QStringLiteral("Character Inspector"));
        QCOMPARE(tools::description(Tool::hash),
                 QStringLiteral("Digests and HMACs of text or files: MD5, SHA-1, SHA-2, SHA-3 and BLAKE2b"));
        QCOMPARE(tools::category(Tool::sql), ToolCategory::db);
        QCOMPARE(tools::icon(Tool::qr), QChar(0xE00A));
        QCOMPARE(tools::debugName(Tool::jsonViewer), QStringLiteral("Tool.jsonViewer"));
        QCOMPARE(tools::debugName(ToolCategory::data), QStringLiteral("ToolCategory.data"));
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
