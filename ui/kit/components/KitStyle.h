#pragma once

#include "app/theme/Palette.h"

#include <QColor>
#include <QFont>
#include <QIcon>

#include <functional>

class QAbstractScrollArea;
class QWidget;

namespace dexaro {

// Glyphs of the Material Icons font used by the kit.
namespace glyph {
inline constexpr char16_t folderOpen = 0xE2C8;
inline constexpr char16_t copy = 0xE14D;
inline constexpr char16_t check = 0xE5CA;
inline constexpr char16_t save = 0xE161;
inline constexpr char16_t errorOutline = 0xE001;
inline constexpr char16_t warning = 0xE002;
inline constexpr char16_t checkCircle = 0xE92D;
inline constexpr char16_t unfoldMore = 0xE5D7;
inline constexpr char16_t add = 0xE145;
inline constexpr char16_t remove = 0xE15B;
inline constexpr char16_t close = 0xE5CD;
} // namespace glyph

namespace kitstyle {

QColor withAlpha(QColor color, double opacity);
// The icon font at a pixel size.
QFont iconFont(int pixelSize);
// A glyph drawn in `color`, `size` logical pixels square.
QIcon glyphIcon(char16_t glyph, const QColor &color, int size);
// The small body and title styles of the kit, derived from the widget's font.
QFont smallBody(const QWidget *widget);
QFont smallTitle(const QWidget *widget);
QFont mediumTitle(const QWidget *widget);

// A colour as a style-sheet value: rgba(r, g, b, a).
QString css(const QColor &color);

// Thin rounded scroll bars in the theme's colours for a scroll area.
void styleScrollBars(QAbstractScrollArea *area);

// Runs `restyle` (default: a repaint) now and whenever the theme changes.
void followTheme(QWidget *widget, std::function<void()> restyle = {});

} // namespace kitstyle
} // namespace dexaro
