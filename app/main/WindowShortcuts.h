#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace dexaro {

class AppSettings;

// The keys that work anywhere in the application, dialogs included: zoom in,
// out and back to the default, collapse the sidebar, open the settings; and
// in the main window only: the command palette (Ctrl+K, Ctrl+Shift+P) and
// the first nine tools of the sidebar (Ctrl+1 … Ctrl+9). All use Ctrl, fire
// again while held, and ignore presses with Alt or Meta down.
class WindowShortcuts : public QObject
{
    Q_OBJECT
public:
    enum class Action {
        none,
        zoomIn,
        zoomOut,
        resetZoom,
        toggleSidebar,
        openSettings,
        openPalette,
        openTool1,
        openTool2,
        openTool3,
        openTool4,
        openTool5,
        openTool6,
        openTool7,
        openTool8,
        openTool9,
    };

    WindowShortcuts(AppSettings &settings, std::function<void()> openSettings, QObject *parent = nullptr);

    static Action actionFor(int key, Qt::KeyboardModifiers modifiers);
    void trigger(Action action);

    // What the main window's own keys do; the window is this object's parent.
    void setPaletteHandler(std::function<void()> open) { m_openPalette = std::move(open); }
    // Called with 0 for the first tool of the sidebar.
    void setToolNumberHandler(std::function<void(int)> open) { m_openToolNumber = std::move(open); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AppSettings &m_settings;
    std::function<void()> m_openSettings;
    std::function<void()> m_openPalette;
    std::function<void(int)> m_openToolNumber;
};

} // namespace dexaro
