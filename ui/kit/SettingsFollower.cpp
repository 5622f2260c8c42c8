/*
 * Looks a widget's settings up again from an event filter and moves the single change connection
 * over when the object found differs from the one held. The constructor connects without running
 * the callback.
 */
#include "ui/kit/SettingsFollower.h"

#include "app/settings/AppSettings.h"

#include <QEvent>
#include <QWidget>

namespace dexaro {

SettingsFollower::SettingsFollower(QWidget *widget, std::function<void()> onChange)
    : QObject(widget)
    , m_widget(widget)
    , m_onChange(std::move(onChange))
{
    widget->installEventFilter(this);
    m_settings = &AppSettings::of(widget);
    m_connection = connect(m_settings.data(), &AppSettings::changed, this, [this] { m_onChange(); });
}

AppSettings &SettingsFollower::settings() const
{
    return m_settings ? *m_settings : AppSettings::of(m_widget);
}

bool SettingsFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        resolve();
    return QObject::eventFilter(watched, event);
}

void SettingsFollower::resolve()
{
    AppSettings *current = &AppSettings::of(m_widget);
    if (current == m_settings)
        return;
    // Disconnect first, or the previous settings would go on running the callback. m_settings is
    // replaced before the callback so settings() already returns the new object.
    disconnect(m_connection);
    m_settings = current;
    m_connection = connect(current, &AppSettings::changed, this, [this] { m_onChange(); });
    m_onChange();
}

} // namespace dexaro
