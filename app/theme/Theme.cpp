#include "app/theme/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <optional>

namespace dexaro {
namespace {

// The platform's palette, remembered before ours replaces it.
bool platformIsDark()
{
    static const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    return dark;
}

void apply(ThemeMode mode, bool force = false)
{
    // Settings notify for every change (font size, split positions...);
    // re-polishing the whole application is kept for real theme switches.
    static std::optional<bool> applied;
    const bool dark = isDarkMode(mode);
    if (!force && applied == dark)
        return;
    applied = dark;
    const Palette palette = dark ? Palette::dark() : Palette::light();
    QApplication::setPalette(toQPalette(palette, dark));
    ThemeNotifier::instance().setPalette(palette, dark);
}

// A translucent role drawn over the window colour, for roles that Qt paints opaque.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

} // namespace

bool isDarkMode(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return false;
    case ThemeMode::dark:
        return true;
    case ThemeMode::system:
        break;
    }
    return platformIsDark();
}

QPalette toQPalette(const Palette &palette, bool dark)
{
    QPalette q;
    const QColor window = palette.window;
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
    q.setColor(QPalette::ToolTipBase, over(palette.popup, window));
    q.setColor(QPalette::ToolTipText, palette.text);
    q.setColor(QPalette::Light, dark ? window.lighter(140) : Qt::white);
    q.setColor(QPalette::Midlight, over(palette.subtle, window));
    q.setColor(QPalette::Mid, over(palette.border, window));
    q.setColor(QPalette::Dark, over(palette.glassBorder, window).darker(120));
    q.setColor(QPalette::Shadow, palette.shadow);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        q.setColor(QPalette::Disabled, role, palette.muted);
    return q;
}

void installTheme(AppSettings &settings)
{
    platformIsDark();
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    apply(settings.themeMode(), true);
    QObject::connect(&settings, &AppSettings::changed, qApp, [&settings] { apply(settings.themeMode()); });
}

} // namespace dexaro
