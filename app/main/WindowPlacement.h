#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace dexaro {

// Where the main window was when it closed: its normal (unmaximised)
// frame geometry, whether it was maximised, and the screen it was on.
struct WindowPlacement
{
    QRect geometry;
    bool maximized = false;
    QString screen;

    bool operator==(const WindowPlacement &) const = default;
};

// A screen as placement sees it: its name and the area windows may use.
struct ScreenArea
{
    QString name;
    QRect available;
};

namespace windowplacement {

QString encode(const WindowPlacement &placement);
// Nothing for text that is not a placement with a usable size.
std::optional<WindowPlacement> decode(const QString &text);

// The geometry to restore on the screens there are now: on the saved
// screen when it is still there, else on the screen the rectangle overlaps
// most, else on `primary`; shrunk to fit and moved wholly onto that
// screen's available area.
QRect fitted(const WindowPlacement &placement, const QList<ScreenArea> &screens, const ScreenArea &primary);

} // namespace windowplacement
} // namespace dexaro
