/*
 * Answers whether the system wants dark colours or high contrast, and signals when an answer may
 * have changed. The dark answer is cached and refreshed by Qt's colour scheme signal, while
 * contrast is queried on demand. A pinned override wins over both.
 */
#include "app/theme/SystemAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace dexaro {
namespace {

bool readPlatformDark()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    // An unknown scheme falls through to judging the brightness of the window colour.
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    // Read before the app installs its own palette: this is the platform's.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool readPlatformHighContrast()
{
#ifdef Q_OS_WIN
    HIGHCONTRASTW info{};
    // Windows requires the structure's size to be filled in before the call.
    info.cbSize = sizeof(info);
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(info), &info, 0))
        return (info.dwFlags & HCF_HIGHCONTRASTON) != 0;
#endif
    // Reached on other platforms and when the Windows query fails.
    return false;
}

} // namespace

SystemAppearance &SystemAppearance::instance()
{
    static SystemAppearance appearance;
    return appearance;
}

SystemAppearance::SystemAppearance()
    : m_platformDark(readPlatformDark())
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] {
        m_platformDark = readPlatformDark();
        emit changed();
    });
#endif
    // Application events reach this object only through a filter, which needs an existing
    // application.
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

bool SystemAppearance::eventFilter(QObject *watched, QEvent *event)
{
    // The platform announces contrast changes as a theme change.
    if (watched == qGuiApp && event->type() == QEvent::ThemeChange)
        emit changed();
    // The event must still reach the application itself.
    return false;
}

bool SystemAppearance::prefersDark() const
{
    return m_darkOverride.value_or(m_platformDark);
}

bool SystemAppearance::highContrast() const
{
    // Nothing is cached here, so a ThemeChange needs only the signal for receivers to read the new
    // state.
    return m_contrastOverride.value_or(readPlatformHighContrast());
}

void SystemAppearance::overrideDark(std::optional<bool> dark)
{
    // An empty optional returns the answer to the platform; the signal is sent even if the result
    // stays the same.
    m_darkOverride = dark;
    emit changed();
}

void SystemAppearance::overrideHighContrast(std::optional<bool> highContrast)
{
    m_contrastOverride = highContrast;
    emit changed();
}

bool systemHighContrast()
{
    return SystemAppearance::instance().highContrast();
}

} // namespace dexaro
