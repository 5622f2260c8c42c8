/*
 * Checks how a split lays out its two panes, how dragging moves the border, and when the chosen
 * fraction reaches the settings. Page puts a split in a container that carries the settings and,
 * if given, a tool; the tool's name is the key under which the fraction is stored. Tests resize
 * the split, move the handle by dragBy() or by mouse, and call endDrag() or release the button to
 * store the result. Most widths are 1016, which leaves 1000 for the panes beside the 16 wide
 * handle, so widths read directly as fractions.
 */
#include "app/pages/ToolPage.h"
#include "app/settings/AppSettings.h"
#include "ui/kit/split/AdaptiveSplit.h"
#include "ui/kit/split/SplitHandle.h"

#include <QSignalSpy>
#include <QTest>

using namespace dexaro;

namespace {

// A split inside a tool page container, under its own settings.
struct Page
{
    // Declared before the split because it is passed to it as the parent, which also deletes the
    // split at the end.
    QWidget container;
    AppSettings &settings;
    AdaptiveSplit *split = new AdaptiveSplit(new QWidget, new QWidget, &container);

    explicit Page(AppSettings &settings, std::optional<Tool> tool = Tool::jsonFormatter)
        : settings(settings)
    {
        // The split already exists at this point, so it can find the settings and the tool only
        // after its construction.
        AppSettings::setScope(&container, &settings);
        if (tool)
            setToolScope(&container, *tool);
        // A child counts as visible only when its parents are shown, which the check of the
        // handle's visibility relies on.
        container.show();
    }

    void resize(int width, int height = 400) { split->resize(width, height); }
    QRect first() const { return split->panes()[0]->geometry(); }
    QRect second() const { return split->panes()[1]->geometry(); }
};

} // namespace

class TestSplit : public QObject
{
    Q_OBJECT

private slots:
    void breakpointDecidesTheLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("719") << 719 << false;
        QTest::newRow("720") << 720 << true;
    }

    void breakpointDecidesTheLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        AppSettings settings;
        Page page(settings);
        page.resize(width, 412);
        QCOMPARE(page.split->isSideBySide(), sideBySide);
        QCOMPARE(page.split->handle()->isVisible(), sideBySide);
        if (sideBySide) {
            // At 720 each pane gets (720 - 16) / 2 = 352. QRect::right() is the last column inside
            // the pane, hence the + 1 before the handle's width and the - 1 at the outer edge.
            QCOMPARE(page.first().width(), (width - 16) / 2);
            QCOMPARE(page.first().height(), 412);
            QCOMPARE(page.second().left(), page.first().right() + 1 + 16);
            QCOMPARE(page.second().right(), width - 1);
        } else {
            // Stacked panes share the height less a gap of 12: (412 - 12) / 2 = 200, so the second
            // one starts at 212.
            QCOMPARE(page.first().height(), 200);
            QCOMPARE(page.second().height(), 200);
            QCOMPARE(page.second().top(), 212);
            QCOMPARE(page.first().width(), width);
        }
    }

    // The first pane goes from 500 to 400 and then stops at its minimum of 160. Moving stores
    // nothing; the first endDrag() writes 160 / 1000, and a second one without a drag writes
    // nothing more.
    void dragStopsAtTheMinimumAndStoresOnce()
    {
        AppSettings settings;
        Page page(settings);
        page.resize(1016);
        QSignalSpy stored(&settings, &AppSettings::changed);
        page.split->dragBy(-100);
        page.split->dragBy(-5000);
        QCOMPARE(page.first().width(), 160);
        QCOMPARE(stored.count(), 0);
        page.split->endDrag();
        QCOMPARE(stored.count(), 1);
        QCOMPARE(settings.split(QStringLiteral("jsonFormatter")).value_or(-1), 160.0 / 1000);
        page.split->endDrag();
        QCOMPARE(stored.count(), 1);
    }

    void handleDragsWithTheMouse()
    {
        AppSettings settings;
        Page page(settings);
        page.resize(1016);
        SplitHandle *handle = page.split->handle();
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(8, 100));
        QVERIFY(handle->isDragging());
        // From 8 to 108 is a move of 100, which takes the first pane from 500 to 600.
        QTest::mouseMove(handle, QPoint(108, 100));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(108, 100));
        QVERIFY(!handle->isDragging());
        QCOMPARE(page.first().width(), 600);
        QCOMPARE(settings.split(QStringLiteral("jsonFormatter")).value_or(-1), 0.6);
    }

    void doubleClickResets()
    {
        AppSettings settings;
        settings.setSplit(QStringLiteral("jsonFormatter"), 0.7);
        Page page(settings);
        page.resize(1016);
        QCOMPARE(page.first().width(), 700);
        QTest::mouseDClick(page.split->handle(), Qt::LeftButton, {}, QPoint(8, 100));
        // The stored fraction is removed, not set to 0.5, so the tool is back to having no choice
        // of its own.
        QVERIFY(!settings.split(QStringLiteral("jsonFormatter")));
        QCOMPARE(page.first().width(), 500);
    }

    void storedFractionIsClampedNotChanged()
    {
        AppSettings settings;
        settings.setSplit(QStringLiteral("jsonFormatter"), 0.9);
        Page page(settings);
        page.resize(760);
        // Of the 744 available, 0.9 would leave the second pane about 74. It keeps its minimum of
        // 160 instead, so the first gets 584.
        QCOMPARE(page.first().width(), qRound(744 * (1 - 160.0 / 744)));
        QCOMPARE(settings.split(QStringLiteral("jsonFormatter")).value_or(-1), 0.9);
        // With room again the stored 0.9 takes full effect: 2000 * 0.9 = 1800.
        page.resize(2016);
        QCOMPARE(page.first().width(), 1800);
    }

    // Two minimums of 160 need 320, but 300 - 16 leaves 284. The drag then has no effect, the
    // panes stay at 142 each, and ending it stores 0.5.
    void tooNarrowForTheMinimumStaysAtHalves()
    {
        AppSettings settings;
        Page page(settings);
        page.split->setBreakpoint(200);
        page.resize(300);
        page.split->dragBy(80);
        QCOMPARE(page.first().width(), 142);
        page.split->endDrag();
        QCOMPARE(settings.split(QStringLiteral("jsonFormatter")).value_or(-1), 0.5);
    }

    void toolsKeepTheirOwnFractions()
    {
        AppSettings settings;
        Page formatter(settings, Tool::jsonFormatter);
        Page sql(settings, Tool::sql);
        formatter.resize(1016);
        sql.resize(1016);
        formatter.split->dragBy(200);
        formatter.split->endDrag();
        QCOMPARE(formatter.first().width(), 700);
        QCOMPARE(sql.first().width(), 500);
        // The second split shares the settings object but has its own key, so nothing was written
        // for it.
        QVERIFY(!settings.split(QStringLiteral("sql")));
    }

    void withoutAScopeTheFractionStaysLocal()
    {
        AppSettings settings;
        Page page(settings, std::nullopt);
        page.resize(1016);
        page.split->dragBy(-100);
        page.split->endDrag();
        QVERIFY(!settings.hasSplits());
        // Another height forces a new layout, which shows that the split itself remembers the 400
        // although nothing was stored.
        page.resize(1016, 300);
        QCOMPARE(page.first().width(), 400);
        page.split->resetFraction();
        QCOMPARE(page.first().width(), 500);
    }

    void handleIsAccessible()
    {
        AppSettings settings;
        Page page(settings);
        page.resize(1016);
        QCOMPARE(page.split->handle()->accessibleName(), QStringLiteral("Resize panes"));
        QCOMPARE(page.split->handle()->width(), 16);
        QCOMPARE(page.split->handle()->cursor().shape(), Qt::SplitHCursor);
    }
};

QTEST_MAIN(TestSplit)
#include "tst_split.moc"
