#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace dexaro {

class AppSettings;

// The keys that work anywhere in the application, dialogs included: zoom in,
// out and back to the default, collapse the sidebar, open the settings. All
// use Ctrl, fire again while held, and ignore presses with Alt or Meta down.
class WindowShortcuts : public QObject
{
    Q_OBJECT
public:
    enum class Action { none, zoomIn, zoomOut, resetZoom, toggleSidebar, openSettings };

    WindowShortcuts(AppSettings &settings, std::function<void()> openSettings, QObject *parent = nullptr);

    static Action actionFor(int key, Qt::KeyboardModifiers modifiers);
    void trigger(Action action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppSettings &m_settings;
    std::function<void()> m_openSettings;
};

} // namespace dexaro
