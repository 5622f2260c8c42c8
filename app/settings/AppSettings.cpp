#include "app/settings/AppSettings.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace dexaro {
namespace {

const char *const scopeProperty = "dexaroAppSettings";

} // namespace

AppSettings::AppSettings(Values values, PreferencesStore *prefs, QObject *parent)
    : QObject(parent)
    , m_values(std::move(values))
    , m_prefs(prefs)
{
    m_values.fontSize = clampFontSize(m_values.fontSize);
}

double AppSettings::clampFontSize(double size)
{
    if (!std::isfinite(size))
        return defaultFontSize;
    return std::clamp(size, minFontSize, maxFontSize);
}

void AppSettings::setThemeMode(ThemeMode mode)
{
    if (m_values.themeMode == mode)
        return;
    m_values.themeMode = mode;
    emit changed();
    persist(QStringLiteral("settings.theme"));
}

void AppSettings::setFontSize(double size)
{
    size = clampFontSize(size);
    if (m_values.fontSize == size)
        return;
    m_values.fontSize = size;
    emit changed();
    persist(QStringLiteral("settings.fontSize"));
}

void AppSettings::setLineNumbers(bool on)
{
    if (m_values.lineNumbers == on)
        return;
    m_values.lineNumbers = on;
    emit changed();
    persist(QStringLiteral("settings.lineNumbers"));
}

void AppSettings::setReduceTransparency(bool on)
{
    if (m_values.reduceTransparency == on)
        return;
    m_values.reduceTransparency = on;
    emit changed();
    persist(QStringLiteral("settings.reduceTransparency"));
}

void AppSettings::setSidebarCollapsed(bool collapsed)
{
    if (m_values.sidebarCollapsed == collapsed)
        return;
    m_values.sidebarCollapsed = collapsed;
    emit changed();
    persist(QStringLiteral("settings.sidebarCollapsed"));
}

void AppSettings::zoomIn() { setFontSize(m_values.fontSize + 1); }
void AppSettings::zoomOut() { setFontSize(m_values.fontSize - 1); }
void AppSettings::resetZoom() { setFontSize(defaultFontSize); }

std::optional<double> AppSettings::split(const QString &toolName) const
{
    const auto it = m_values.splits.constFind(toolName);
    if (it == m_values.splits.constEnd())
        return std::nullopt;
    return *it;
}

void AppSettings::setSplit(const QString &toolName, std::optional<double> fraction)
{
    if (split(toolName) == fraction || !fraction)
        return;
    m_values.splits.insert(toolName, *fraction);
    emit changed();
    persist(QStringLiteral("settings.splits"));
}

bool AppSettings::hasSplits() const { return !m_values.splits.isEmpty(); }

void AppSettings::resetSplits()
{
    if (m_values.splits.isEmpty())
        return;
    m_values.splits.clear();
    emit changed();
    persist(QStringLiteral("settings.splits"));
}

AppSettings &AppSettings::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant scope = w->property(scopeProperty);
        if (scope.isValid()) {
            if (auto *settings = qobject_cast<AppSettings *>(scope.value<QObject *>()))
                return *settings;
        }
    }
    return defaults();
}

void AppSettings::setScope(QWidget *widget, AppSettings *settings)
{
    widget->setProperty(scopeProperty, QVariant::fromValue<QObject *>(settings));
}

AppSettings &AppSettings::defaults()
{
    static AppSettings *settings = new AppSettings();
    return *settings;
}

void AppSettings::persist(const QString &key)
{
    // Written by the preferences store once it is attached (see load()).
    Q_UNUSED(key);
}

} // namespace dexaro
