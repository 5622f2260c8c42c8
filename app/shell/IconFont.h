#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace dexaro {

// Code points of the Material Icons font used by the shell.
namespace glyphs {
inline constexpr char16_t search = 0xE8B6;
inline constexpr char16_t settings = 0xE8B8;
inline constexpr char16_t collapse = 0xEAC3;
inline constexpr char16_t expand = 0xEAC9;
inline constexpr char16_t back = 0xE5C4;
inline constexpr char16_t moreBelow = 0xE5CF; // expand_more
inline constexpr char16_t moreAbove = 0xE5CE; // expand_less
} // namespace glyphs

// The Material Icons font at `pixelSize`, loaded from the system font package
// on first use.
QFont iconFont(int pixelSize);
bool iconFontAvailable();

// A glyph drawn into an icon, for widgets that take a QIcon.
QIcon glyphIcon(char16_t glyph, int pixelSize, const QColor &color);

} // namespace dexaro
