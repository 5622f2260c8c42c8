#include "app/main/DexaroApp.h"
#include "app/menu/MenuSettings.h"
#include "app/settings/AppSettings.h"
#include "app/shell/Shell.h"
#include "app/tools/Tool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStandardPaths>
#include <QTest>

using namespace dexaro;

namespace {

// Presses the page's "Sample" button, when it has one, so the page shows
// its results (digests, tokens, tables) and not just empty fields.
void loadSample(QWidget *page)
{
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->text() == QStringLiteral("Sample") && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // No page, with its sample loaded, may make the window wider than the
    // narrow layout: the window would jump layouts, and since a visited page
    // stays alive the window could never be made narrow again.
    void noPageRaisesTheMinimumWidth_data()
    {
        QTest::addColumn<int>("toolIndex");
        for (Tool tool : tools::all())
            QTest::newRow(qPrintable(tools::name(tool))) << int(tool);
    }
    void noPageRaisesTheMinimumWidth()
    {
        QFETCH(int, toolIndex);
        const Tool tool = Tool(toolIndex);
        AppSettings settings;
        MenuSettings menu;
        DexaroApp window(&settings, &menu, nullptr);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.shell()->select(tool);
        QWidget *page = window.shell()->pageFor(tool);
        loadSample(page);
        QTest::qWait(50);
        QVERIFY2(page->minimumSizeHint().width() < Shell::narrowThreshold - Shell::sidebarWidth,
                 qPrintable(QStringLiteral("wide page wants %1 px").arg(page->minimumSizeHint().width())));
        QVERIFY2(window.minimumSizeHint().width() < Shell::narrowThreshold,
                 qPrintable(QStringLiteral("window wants %1 px").arg(window.minimumSizeHint().width())));
        QCOMPARE(window.width(), 1280);

        // The same page alone in the narrow layout.
        window.resize(narrowWidth, 720);
        QTRY_VERIFY(window.shell()->isNarrow());
        window.shell()->openNarrow(tool);
        loadSample(window.shell()->narrowPage());
        QTest::qWait(50);
        QVERIFY2(
            window.minimumSizeHint().width() <= narrowWidth,
            qPrintable(QStringLiteral("narrow window wants %1 px").arg(window.minimumSizeHint().width())));
        QCOMPARE(window.width(), narrowWidth);
    }

private:
    // A narrow window well inside the narrow layout.
    static constexpr int narrowWidth = 600;
};

QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
