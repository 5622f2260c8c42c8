/*
 * Filters key events for the whole application and turns Ctrl combinations into actions.
 * eventFilter asks actionFor what a key means, checks whether it applies in that window, and has
 * trigger carry it out. Zoom and sidebar actions change the settings directly, while the others
 * call handlers supplied by the window.
 */
#include "app/main/WindowShortcuts.h"

#include "app/settings/AppSettings.h"

#include <QKeyEvent>
#include <QWidget>

namespace dexaro {

WindowShortcuts::WindowShortcuts(AppSettings &settings, std::function<void()> openSettings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_openSettings(std::move(openSettings))
{}

WindowShortcuts::Action WindowShortcuts::actionFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Num Lock only shows up as the keypad flag, which never matters here.
    modifiers &= ~Qt::KeypadModifier;
    if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return Action::none;
    const bool shift = modifiers & Qt::ShiftModifier;
    switch (key) {
    // Shift is allowed here because many keyboard layouts need it to type a plus.
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return Action::zoomIn;
    case Qt::Key_Minus:
        return shift ? Action::none : Action::zoomOut;
    case Qt::Key_0:
        return shift ? Action::none : Action::resetZoom;
    case Qt::Key_Backslash:
        return shift ? Action::none : Action::toggleSidebar;
    case Qt::Key_Comma:
        return shift ? Action::none : Action::openSettings;
    case Qt::Key_K:
        return shift ? Action::none : Action::openPalette;
    case Qt::Key_P:
        return shift ? Action::openPalette : Action::none;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_6:
    case Qt::Key_7:
    case Qt::Key_8:
    case Qt::Key_9:
        // Relies on the nine digit keys and the nine openTool values each being consecutive:
        // Ctrl+3 gives openTool1 + 2, which is openTool3.
        return shift ? Action::none : Action(int(Action::openTool1) + key - Qt::Key_1);
    default:
        return Action::none;
    }
}

void WindowShortcuts::trigger(Action action)
{
    switch (action) {
    case Action::zoomIn:
        m_settings.zoomIn();
        break;
    case Action::zoomOut:
        m_settings.zoomOut();
        break;
    case Action::resetZoom:
        m_settings.resetZoom();
        break;
    case Action::toggleSidebar:
        m_settings.setSidebarCollapsed(!m_settings.sidebarCollapsed());
        break;
    case Action::openSettings:
        // Each handler may be unset, in which case its key is still consumed but does nothing.
        if (m_openSettings)
            m_openSettings();
        break;
    case Action::openPalette:
        if (m_openPalette)
            m_openPalette();
        break;
    case Action::none:
        break;
    // Maps the tool actions back to an index from zero: openTool3 calls the handler with 2.
    default:
        if (m_openToolNumber && action >= Action::openTool1 && action <= Action::openTool9)
            m_openToolNumber(int(action) - int(Action::openTool1));
        break;
    }
}

bool WindowShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    // Taken before the focused widget sees the key, so editors cannot swallow it.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Action action = actionFor(key->key(), key->modifiers());
        // The palette and the tool numbers belong to the main window, not to its dialogs.
        const bool windowOnly = action >= Action::openPalette;
        // Key events also pass through window objects that are not widgets. Skipping those avoids
        // acting twice on one press and keeps the cast to QWidget valid. The windowOnly test
        // depends on the enum order: openPalette and the tool actions must stay last.
        if (action != Action::none && watched->isWidgetType() &&
            (!windowOnly || static_cast<QWidget *>(watched)->window() == parent())) {
            // Qt sends ShortcutOverride before KeyPress. The first is only claimed, so that the
            // key arrives as an ordinary press; acting on both would toggle the sidebar twice.
            if (event->type() == QEvent::KeyPress)
                trigger(action);
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dexaro
