#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace dexaro {

struct Palette;

// The one keyboard-focus mark of the app: a 2-pixel ring in a shade of the
// accent that keeps at least 3:1 contrast against every surface of its theme
// (window, glass, field, popup, selection), so focus never hides.
namespace focusring {

inline constexpr qreal width = 2;

// The ring colour of `palette`: the accent, darkened on light surfaces and
// lightened on dark ones.
QColor color(const Palette &palette);
// The ring colour of the current palette.
QColor color();
// True while `widget` has the focus and the window's last focus move came
// from the keyboard: a click does not light the ring, Tab does.
bool shown(const QWidget *widget);
// Follows focus changes app-wide so `shown` knows how focus arrived; done
// on first use of `shown`, and by the theme at start.
void trackKeyboardFocus();
// Draws the ring just inside `box` with corner radius `radius`.
void paint(QPainter &painter, const QRectF &box, qreal radius, const QColor &color = {});

// WCAG contrast ratio of two opaque colours (1 to 21).
double contrast(const QColor &a, const QColor &b);

} // namespace focusring
} // namespace dexaro
