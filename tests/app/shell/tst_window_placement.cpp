/*
 * Checks that a window's stored place survives saving and still lands on a screen that exists.
 * Table rows give windowplacement::fitted a saved rectangle, a screen name and the screens
 * present, then compare the rectangle that comes back. encode and decode must undo each other, and
 * decode must yield nothing for text it can't use. One test takes the whole path with real
 * windows: closing writes the placement into an AppSettings that the next window reads.
 */
#include "app/main/DexaroApp.h"
#include "app/main/WindowPlacement.h"
#include "app/menu/MenuSettings.h"
#include "app/settings/AppSettings.h"

#include <QTest>

using namespace dexaro;

namespace {

const ScreenArea left{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1050)};
const ScreenArea right{QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1410)};
const ScreenArea laptop{QStringLiteral("eDP-1"), QRect(0, 0, 1366, 738)};

} // namespace

Q_DECLARE_METATYPE(QList<dexaro::ScreenArea>)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QList<ScreenArea>>("screens");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("same screen, fits")
            << QRect(100, 80, 1200, 700) << "DP-1" << QList{left, right} << QRect(100, 80, 1200, 700);
        QTest::newRow("second screen kept")
            << QRect(2100, 100, 1280, 720) << "HDMI-1" << QList{left, right} << QRect(2100, 100, 1280, 720);
        // x is pulled back just far enough for the right edge to fit, 1920 - 1280 = 640, while y
        // stays at 100 because 100 + 720 is within 1050.
        QTest::newRow("second screen gone: onto the primary")
            << QRect(2100, 100, 1280, 720) << "HDMI-1" << QList{left} << QRect(640, 100, 1280, 720);
        QTest::newRow("too big for the screen left: shrunk")
            << QRect(0, 0, 2400, 1400) << "HDMI-1" << QList{laptop} << QRect(0, 0, 1366, 738);
        QTest::newRow("hanging off the bottom right")
            << QRect(1800, 900, 400, 400) << "DP-1" << QList{left, right} << QRect(1520, 650, 400, 400);
        QTest::newRow("negative coordinates")
            << QRect(-500, -300, 800, 600) << "DP-1" << QList{left} << QRect(0, 0, 800, 600);
        // No screen is called HDMI-2, so the position decides: x from 2000 to 2999 lies wholly on
        // the right screen and the rectangle stays put.
        QTest::newRow("renamed screen: the one it overlaps most")
            << QRect(2000, 50, 1000, 700) << "HDMI-2" << QList{left, right} << QRect(2000, 50, 1000, 700);
    }

    void fitted()
    {
        QFETCH(QRect, saved);
        QFETCH(QString, screen);
        QFETCH(QList<ScreenArea>, screens);
        QFETCH(QRect, expected);
        const WindowPlacement placement{saved, false, screen};
        // The first screen of a row stands in as the fallback, so every row needs at least one:
        // first() must not be called on an empty list.
        QCOMPARE(windowplacement::fitted(placement, screens, screens.first()), expected);
    }

    void roundTrip()
    {
        const WindowPlacement placement{QRect(-1200, 40, 1100, 800), true, QStringLiteral("DP-2")};
        QCOMPARE(windowplacement::decode(windowplacement::encode(placement)), std::optional(placement));
    }

    // Closed, the window leaves its place in the settings; the next window
    // opens there, maximised again if it was.
    void closeAndReopen()
    {
        AppSettings settings;
        MenuSettings menu;
        QRect closedAt;
        {
            // The inner scope destroys this window before the settings are read, so what follows
            // rests on the stored text alone.
            DexaroApp window(&settings, &menu, nullptr);
            window.setGeometry(30, 20, 700, 520);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            closedAt = window.geometry();
            window.close();
        }
        const auto saved = windowplacement::decode(settings.windowPlacement());
        QVERIFY(saved);
        QCOMPARE(saved->geometry, closedAt);
        QVERIFY(!saved->maximized);

        DexaroApp reopened(&settings, &menu, nullptr);
        reopened.showWithSavedPlacement();
        QVERIFY(QTest::qWaitForWindowExposed(&reopened));
        // A window manager may put the window somewhere else, so only the size is compared.
        QCOMPARE(reopened.geometry().size(), closedAt.size());
        reopened.showMaximized();
        QTRY_VERIFY(reopened.isMaximized());
        reopened.close();
        QVERIFY(windowplacement::decode(settings.windowPlacement())->maximized);
    }

    void damagedTextIsIgnored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("not json") << "x=1";
        QTest::newRow("missing height") << R"({"x":0,"y":0,"width":800})";
        QTest::newRow("string numbers") << R"({"x":"0","y":0,"width":800,"height":600})";
        // All four numbers are well formed here; 20 by 10 is still refused.
        QTest::newRow("too small") << R"({"x":0,"y":0,"width":20,"height":10})";
    }

    void damagedTextIsIgnored()
    {
        QFETCH(QString, text);
        QVERIFY(!windowplacement::decode(text));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
