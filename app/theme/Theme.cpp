/*
 * Turns a theme mode into colours and pushes them to Qt's application palette and to ThemeNotifier
 * together. A controller object listens to the settings and the system appearance, and when the
 * resulting brightness flips it animates from the palette on screen to the new one. Each animation
 * frame takes the same route as the first palette. installTheme must run after the QApplication is
 * created, since it sets the application's style and palette.
 */
#include "app/theme/Theme.h"

#include "app/theme/DexaroStyle.h"
#include "app/theme/FocusRing.h"
#include "app/theme/SystemAppearance.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QVariantAnimation>

namespace dexaro {
namespace {

// A translucent role drawn over an opaque one, for roles that Qt paints opaque.
QColor over(const QColor &top, const QColor &bottom)
{
    // Assumes an opaque `bottom`, whose alpha is ignored; the result is always opaque. The dark
    // field 0x14FFFFFF over window 0xFF17181B has a = 20 / 255, which lifts red from 23 to about
    // 41.
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// Follows one AppSettings and the system scheme; lives as long as the settings.
class ThemeController : public QObject
{
public:
    explicit ThemeController(AppSettings &settings)
        : QObject(&settings)
        , m_settings(settings)
    {
        m_animation.setDuration(themeChangeMilliseconds);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setEasingCurve(QEasingCurve::InOutQuad);
        // Blends from two stored end points and not from the last frame, so rounding does not add
        // up.
        connect(&m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { show(m_from.lerp(&m_to, value.toDouble())); });
        connect(&m_animation, &QVariantAnimation::finished, this, [this] { show(m_to); });
        connect(&settings, &AppSettings::changed, this, &ThemeController::follow);
        connect(&SystemAppearance::instance(), &SystemAppearance::changed, this, &ThemeController::follow);

        // The brightness must be known before show(), which passes it on. The first palette
        // appears at once, without animation.
        m_dark = isDarkMode(settings.themeMode());
        m_to = m_dark ? Palette::dark() : Palette::light();
        show(m_to);
    }

private:
    // Settings notify for every change (font size, split positions...):
    // only a real switch of brightness animates.
    void follow()
    {
        const bool dark = isDarkMode(m_settings.themeMode());
        if (dark == m_dark)
            return;
        m_dark = dark;
        // This has to be a copy: the notifier's palette changes with each frame, while the start
        // point must stay put.
        m_from = ThemeNotifier::instance().palette(); // mid-animation: from where it is now
        m_to = dark ? Palette::dark() : Palette::light();
        // start() does nothing on an animation that is already running, so a switch back halfway
        // needs the stop to begin again at 0.
        m_animation.stop();
        ThemeNotifier::instance().setPalette(m_from, dark); // brightness is the target from the first frame
        m_animation.start();
    }

    void show(const Palette &palette)
    {
        // Qt's palette goes first, so whoever reacts to ThemeNotifier::changed already finds the
        // matching application palette.
        applyApplicationPalette(palette, m_dark);
        ThemeNotifier::instance().setPalette(palette, m_dark);
    }

    AppSettings &m_settings;
    QVariantAnimation m_animation;
    // The end points of the running or last switch; m_to is also what show() applies when it
    // finishes.
    Palette m_from, m_to;
    bool m_dark = false;
};

} // namespace

bool isDarkMode(ThemeMode mode)
{
    // Fixed modes answer directly; only `system` leaves the switch to ask the platform.
    switch (mode) {
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        break;
    }
    return SystemAppearance::instance().prefersDark();
}

// Maps the app's roles to Qt's. Translucent roles are mostly flattened onto the surface they sit
// on, because Qt paints these roles as opaque fills.
QPalette toQPalette(const Palette &palette, bool dark)
{
    QPalette q;
    const QColor window = palette.window;
    // Flattened first, because alternate rows lie on the field and not on the window.
    const QColor field = over(palette.field, window);
    q.setColor(QPalette::Window, window);
    q.setColor(QPalette::WindowText, palette.text);
    q.setColor(QPalette::Base, field);
    q.setColor(QPalette::AlternateBase, over(palette.subtle, field));
    q.setColor(QPalette::Text, palette.text);
    q.setColor(QPalette::PlaceholderText, palette.muted);
    q.setColor(QPalette::Button, over(palette.glass, window));
    q.setColor(QPalette::ButtonText, palette.text);
    q.setColor(QPalette::BrightText, palette.danger);
    q.setColor(QPalette::Highlight, palette.accent);
    q.setColor(QPalette::HighlightedText, Qt::white);
    q.setColor(QPalette::Link, palette.accent);
    q.setColor(QPalette::LinkVisited, palette.accent);
    q.setColor(QPalette::ToolTipBase, over(palette.popup, window));
    q.setColor(QPalette::ToolTipText, palette.text);
    q.setColor(QPalette::Light, dark ? window.lighter(140) : Qt::white);
    q.setColor(QPalette::Midlight, over(palette.subtle, window));
    q.setColor(QPalette::Mid, over(palette.border, window));
    q.setColor(QPalette::Dark, over(palette.glassBorder, window).darker(120));
    q.setColor(QPalette::Shadow, palette.shadow);
    // setColor without a group writes all groups, so the disabled variants must come after the
    // general colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        q.setColor(QPalette::Disabled, role, palette.muted);
    q.setColor(QPalette::Disabled, QPalette::Highlight, over(palette.border, window));
    return q;
}

void applyApplicationPalette(const Palette &palette, bool dark)
{
    const QPalette base = toQPalette(palette, dark);
    QApplication::setPalette(base);
    // Menus, tool tips and dialogs stand on the pop-up surface.
    QPalette popup = base;
    // Class palettes differ from the base only in these two surface roles; text and accents stay
    // the same.
    const QColor surface = over(palette.popup, palette.window);
    popup.setColor(QPalette::Window, surface);
    popup.setColor(QPalette::Button, surface);
    for (const char *className : {"QMenu", "QTipLabel", "QDialog", "QComboBoxPrivateContainer"})
        QApplication::setPalette(popup, className);
}

void installTheme(AppSettings &settings)
{
    SystemAppearance::instance(); // reads the platform's scheme before our palette hides it
    // Replacing the style only when it is of another kind keeps a repeated call from restyling
    // every widget. The application takes ownership of the new style.
    if (!qobject_cast<DexaroStyle *>(QApplication::style()))
        QApplication::setStyle(new DexaroStyle);
    focusring::trackKeyboardFocus();
    // No pointer is kept, because the settings own the controller through its parent link.
    new ThemeController(settings);
}

} // namespace dexaro
