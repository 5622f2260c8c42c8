#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace dexaro {

class AppSettings;

// Keeps a widget attached to the AppSettings that apply to it. Pages are
// built first and placed in the shell later, so the settings are looked up
// again whenever the widget is re-parented or shown, and `onChange` runs
// when they differ or announce a change.
class SettingsFollower : public QObject
{
    Q_OBJECT
public:
    SettingsFollower(QWidget *widget, std::function<void()> onChange);

    AppSettings &settings() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resolve();

    QWidget *m_widget;
    std::function<void()> m_onChange;
    QPointer<AppSettings> m_settings;
    QMetaObject::Connection m_connection;
};

} // namespace dexaro
