/*
 * Checks how the theme picks, blends and paints its colours. The palette tests go from a mode and
 * the system's scheme to ThemeNotifier, which moves to the target palette over several frames. The
 * surface tests hang settings on a root widget and look at how panes and the backdrop below it
 * react, down to single pixels. The others measure the focus ring's contrast, the shape of a menu
 * and the blur. SystemAppearance and ThemeNotifier are shared by the whole process, so what one
 * test sets can reach the next.
 */
#include "app/settings/AppSettings.h"
#include "app/theme/Backdrop.h"
#include "app/theme/Blur.h"
#include "app/theme/DexaroStyle.h"
#include "app/theme/FocusRing.h"
#include "app/theme/GlassPane.h"
#include "app/theme/Palette.h"
#include "app/theme/Surfaces.h"
#include "app/theme/SystemAppearance.h"
#include "app/theme/Theme.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QtTest>

using namespace dexaro;

namespace {

// Lists the colours in a fixed order, so that the same index means the same role in two palettes.
// A failing role number counts from 0 in this list: 0 is window, 1 is glass. A role added to
// Palette is not checked for jumps until it is added here too.
QList<QColor> rolesOf(const Palette &p)
{
    return {p.window,        p.glass,        p.field,          p.border,       p.subtle,
            p.selection,     p.accent,       p.text,           p.muted,        p.success,
            p.warning,       p.danger,       p.glassBorder,    p.glassSheen,   p.popup,
            p.shadow,        p.syntaxKey,    p.syntaxString,   p.syntaxNumber, p.syntaxKeyword,
            p.glowSecondary, p.glowTertiary, p.matchHighlight, p.jwtHeader,    p.jwtPayload,
            p.jwtSignature};
}

// The largest difference in any one channel, alpha included, so a role that only fades is caught
// as well as one that changes hue.
int channelDistance(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and each data row, so a forced scheme or contrast
    // can't leak onward. The notifier's palette is not reset here; tests that depend on it set it
    // themselves.
    void init()
    {
        SystemAppearance::instance().overrideDark(std::nullopt);
        SystemAppearance::instance().overrideHighContrast(false);
    }

    void lerpMovesEveryRoleWithoutJumps()
    {
        const Palette light = Palette::light(), dark = Palette::dark();
        QCOMPARE(light.lerp(nullptr, 0.7), light);
        QCOMPARE(light.lerp(&dark, 0), light);
        QCOMPARE(light.lerp(&dark, 1), dark);
        // In 100 steps no channel of any role may move more than its share plus rounding.
        QList<QColor> previous = rolesOf(light);
        const QList<QColor> from = rolesOf(light), to = rolesOf(dark);
        for (int step = 1; step <= 100; ++step) {
            const QList<QColor> now = rolesOf(light.lerp(&dark, step / 100.0));
            for (int role = 0; role < now.size(); ++role) {
                // A channel going from 0 to 255 should move 2.55 a step. The integer division
                // gives 2, and the added 2 covers the lost fraction and the rounding of both
                // frames, so the limit is 4. Roles equal in both palettes may still wobble by 2.
                const int limit = channelDistance(from[role], to[role]) / 100 + 2;
                QVERIFY2(channelDistance(previous[role], now[role]) <= limit,
                         qPrintable(QStringLiteral("role %1 jumps at step %2").arg(role).arg(step)));
            }
            previous = now;
        }
    }

    void modeChoosesPalette_data()
    {
        QTest::addColumn<ThemeMode>("mode");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light ignores a dark system") << ThemeMode::light << true << false;
        QTest::newRow("dark ignores a light system") << ThemeMode::dark << false << true;
        QTest::newRow("system light") << ThemeMode::system << false << false;
        QTest::newRow("system dark") << ThemeMode::system << true << true;
    }

    void modeChoosesPalette()
    {
        QFETCH(ThemeMode, mode);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        SystemAppearance::instance().overrideDark(systemDark);
        QCOMPARE(isDarkMode(mode), dark);
    }

    void themeChangeAnimatesToTarget()
    {
        AppSettings settings({}, nullptr);
        settings.setThemeMode(ThemeMode::light);
        installTheme(settings);
        QCOMPARE(ThemeNotifier::instance().palette(), Palette::light());
        QCOMPARE(QApplication::palette().color(QPalette::Window), Palette::light().window);

        QList<Palette> frames;
        // The recorder is the connection's context object and is declared after frames, so it is
        // destroyed first. That ends the connection before the list the lambda refers to goes
        // away.
        QObject recorder;
        connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, &recorder,
                [&frames] { frames.append(ThemeNotifier::instance().palette()); });
        settings.setThemeMode(ThemeMode::dark);
        // isDark() gives the target at once, while palette() is still on its way there; hence the
        // plain check here and the waiting one below.
        QVERIFY(ThemeNotifier::instance().isDark());
        QTRY_COMPARE(ThemeNotifier::instance().palette(), Palette::dark());
        QCOMPARE(QApplication::palette().color(QPalette::Window), Palette::dark().window);
        // It was an animation: frames strictly between the two palettes were shown.
        const Palette light = Palette::light(), dark = Palette::dark();
        QVERIFY(std::any_of(frames.cbegin(), frames.cend(),
                            [&](const Palette &p) { return p != light && p != dark; }));
    }

    void systemModeFollowsSystemScheme()
    {
        SystemAppearance::instance().overrideDark(false);
        AppSettings settings({}, nullptr);
        settings.setThemeMode(ThemeMode::system);
        installTheme(settings);
        // An earlier test may have left another palette showing, so this waits for light instead
        // of expecting it straight after installTheme.
        QTRY_COMPARE(ThemeNotifier::instance().palette(), Palette::light());
        SystemAppearance::instance().overrideDark(true);
        QTRY_COMPARE(ThemeNotifier::instance().palette(), Palette::dark());
        QVERIFY(ThemeNotifier::instance().isDark());
    }

    void solidSurfacesRule_data()
    {
        QTest::addColumn<bool>("reduceTransparency");
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<bool>("solid");
        QTest::newRow("glass") << false << false << false;
        QTest::newRow("reduced transparency") << true << false << true;
        QTest::newRow("high contrast") << false << true << true;
        QTest::newRow("both") << true << true << true;
    }

    void solidSurfacesRule()
    {
        QFETCH(bool, reduceTransparency);
        QFETCH(bool, highContrast);
        QFETCH(bool, solid);
        AppSettings settings({}, nullptr);
        settings.setReduceTransparency(reduceTransparency);
        SystemAppearance::instance().overrideHighContrast(highContrast);
        QWidget root;
        // The pane is given nothing but its parent, so it has to find the settings through the
        // scope set on root. The settings are declared before the widgets and therefore outlive
        // them.
        AppSettings::setScope(&root, &settings);
        GlassPane pane(&root);
        QCOMPARE(systemHighContrast(), highContrast);
        QCOMPARE(solidSurfaces(&pane), solid);
        QCOMPARE(pane.isFrosted(), !solid);
    }

    void paneBorderInLightTheme()
    {
        ThemeNotifier::instance().setPalette(Palette::light(), false);
        AppSettings settings({}, nullptr);
        QWidget root;
        AppSettings::setScope(&root, &settings);
        GlassPane pane(&root);
        // rgba() is laid out as AARRGGBB: both borders are pure black, with alpha 0x1F (31) on
        // glass and 0x1A (26) on a solid pane.
        QCOMPARE(pane.borderColor().rgba(), 0x1F000000u);
        settings.setReduceTransparency(true);
        QCOMPARE(pane.borderColor().rgba(), 0x1A000000u);
    }

    void solidPaneIsOpaqueAndBackdropPlain()
    {
        ThemeNotifier::instance().setPalette(Palette::dark(), true);
        AppSettings settings({}, nullptr);
        settings.setReduceTransparency(true);
        Backdrop backdrop;
        AppSettings::setScope(&backdrop, &settings);
        backdrop.resize(400, 300);
        auto *pane = new GlassPane(&backdrop);
        // The pane covers x 50 to 349 and y 50 to 249. The samples at (5, 5) and (395, 295)
        // therefore see bare backdrop, and (200, 150) falls inside the pane.
        pane->setGeometry(50, 50, 300, 200);
        QImage shot = backdrop.grab().toImage();
        // Without glows the backdrop is the plain window colour everywhere.
        QCOMPARE(shot.pixelColor(5, 5), Palette::dark().window);
        QCOMPARE(shot.pixelColor(395, 295), Palette::dark().window);
        QCOMPARE(shot.pixelColor(200, 150).alpha(), 255);

        settings.setReduceTransparency(false);
        shot = backdrop.grab().toImage();
        // The accent glow now tints the top-left corner.
        QVERIFY(shot.pixelColor(5, 5) != Palette::dark().window);
    }

    // The focus ring keeps at least 3:1 against every surface a focusable
    // control sits on, in both themes: the window (also where the backdrop's
    // accent glow tints it most), glass panes, fields, pop-ups and selected rows.
    void focusRingContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("surface");
        for (bool dark : {false, true}) {
            for (const char *surface : {"window", "glow", "glass", "field", "popup", "selection", "subtle"})
                QTest::newRow(qPrintable(QString(dark ? "dark " : "light ") + surface)) << dark << surface;
        }
    }
    void focusRingContrast()
    {
        QFETCH(bool, dark);
        QFETCH(QString, surface);
        const Palette p = dark ? Palette::dark() : Palette::light();
        // Blends a translucent colour onto an opaque one and returns an opaque result: white at
        // alpha 0.25 over black gives 0.25 in each channel. Layers must be stacked from the bottom
        // up, because the alpha of the lower colour is ignored.
        const auto over = [](const QColor &top, const QColor &bottom) {
            const double a = top.alphaF();
            return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                                    top.greenF() * a + bottom.greenF() * (1 - a),
                                    top.blueF() * a + bottom.blueF() * (1 - a));
        };
        QColor glow = p.accent;
        glow.setAlphaF(dark ? 0.22 : 0.18);
        const QColor window = p.window;
        const QColor glass = over(p.glass, over(glow, window));
        // The keys must match the surface names in the data rows, since value() returns an invalid
        // colour for an unknown name. Each entry is the full stack under the ring: a selected row
        // is selection over field over glass over glow over window.
        const QHash<QString, QColor> surfaces{
            {"window", window},
            {"glow", over(glow, window)},
            {"glass", glass},
            {"field", over(p.field, glass)},
            {"popup", over(p.popup, window)},
            {"selection", over(p.selection, over(p.field, glass))},
            {"subtle", over(p.subtle, over(p.popup, window))},
        };
        const double ratio = focusring::contrast(focusring::color(p), surfaces.value(surface));
        QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio, 'f', 2)));
    }

    // Pop-ups are opaque windows rounded by a mask: a translucent window
    // shows black corners where no compositor runs.
    void popupsAreMaskedNotTranslucent()
    {
        QApplication::setStyle(new DexaroStyle);
        QMenu menu;
        menu.addAction(QStringLiteral("One"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(!menu.testAttribute(Qt::WA_TranslucentBackground));
        // This has to come before the corner check: an empty region contains no point, so a menu
        // without a mask would pass that one.
        QTRY_VERIFY(!menu.mask().isEmpty());
        QVERIFY(!menu.mask().contains(QPoint(0, 0))); // the corner is cut
        QVERIFY(menu.mask().contains(menu.rect().center()));
    }

    void blurKeepsFlatImagesAndSoftensEdges()
    {
        QImage flat(40, 30, QImage::Format_ARGB32_Premultiplied);
        flat.fill(QColor(10, 120, 200));
        const QImage same = gaussianBlur(flat, 5);
        QCOMPARE(same.size(), flat.size());
        // Near a corner the blur reaches past the image. If the outside counted as transparent or
        // black, these pixels would come out darker than the fill.
        QCOMPARE(same.pixelColor(0, 0), QColor(10, 120, 200));
        QCOMPARE(same.pixelColor(39, 29), QColor(10, 120, 200));

        QImage edge(60, 10, QImage::Format_ARGB32_Premultiplied);
        edge.fill(Qt::black);
        // The temporary painter is destroyed at the end of this statement, so painting has
        // finished before the image is blurred.
        QPainter(&edge).fillRect(30, 0, 30, 10, Qt::white);
        const QImage soft = gaussianBlur(edge, 4);
        // Column 30 is the first white one, right at the step, so it must end up between black and
        // white. Column 0 is 30 pixels away and has to stay almost black.
        const int atEdge = soft.pixelColor(30, 5).red();
        QVERIFY(atEdge > 60 && atEdge < 200);
        QVERIFY(soft.pixelColor(0, 5).red() < 10);
        QVERIFY(gaussianBlur(QImage(), 3).isNull());
    }
};

// Creates the QApplication that the widgets need, then runs the tests. The moc file is included
// after the class because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
