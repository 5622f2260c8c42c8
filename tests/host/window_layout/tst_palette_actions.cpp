#include "app/menu/MenuSettings.h"
#include "app/settings/AppSettings.h"
#include "app/shell/PaletteCommands.h"
#include "app/shell/Shell.h"

#include <QTest>

using namespace dexaro;

// The palette lists the actions of pages not built yet from a table; each
// must still be a button on its real page, or choosing it would do nothing.
class TestPaletteActions : public QObject
{
    Q_OBJECT

private slots:
    void knownActionsExistOnTheirPages_data()
    {
        QTest::addColumn<int>("tool");
        for (Tool tool : tools::all()) {
            if (!palette::knownActions(tool).isEmpty())
                QTest::newRow(qPrintable(tools::name(tool))) << tools::index(tool);
        }
    }

    void knownActionsExistOnTheirPages()
    {
        QFETCH(int, tool);
        AppSettings settings;
        MenuSettings menu;
        Shell shell(settings, menu, nullptr, {});
        const QStringList labels = palette::buttonLabels(shell.pageFor(Tool(tool)));
        for (const QString &label : palette::knownActions(Tool(tool)))
            QVERIFY2(labels.contains(label), qPrintable(label + " not in " + labels.join(", ")));
    }
};

QTEST_MAIN(TestPaletteActions)
#include "tst_palette_actions.moc"
