#pragma once

#include <QColor>
#include <QObject>

#include <array>

namespace dexaro {

// The named colours of the app's look, one set for light and one for dark.
struct Palette
{
    QColor window, glass, field, border, subtle, selection, accent, text, muted, success, warning, danger,
        glassBorder, glassSheen, popup, shadow, syntaxKey, syntaxString, syntaxNumber, syntaxKeyword,
        glowSecondary, glowTertiary, matchHighlight, jwtHeader, jwtPayload, jwtSignature;
    // Translucent tints that tell capture groups apart (group n takes
    // groupTints[(n - 1) % size]); they read over matchHighlight and as
    // backgrounds of ordinary text.
    std::array<QColor, 8> groupTints;

    static Palette light();
    static Palette dark();

    // Every role interpolated independently; t = 0 gives *this, 1 gives other.
    Palette lerp(const Palette *other, double t) const;

    bool operator==(const Palette &other) const = default;

    // The palette of the current theme. Every screen reads it while drawing.
    static const Palette &current();
};

// Announces palette changes (theme switch, animation frames).
class ThemeNotifier : public QObject
{
    Q_OBJECT
public:
    static ThemeNotifier &instance();

    const Palette &palette() const { return m_palette; }
    bool isDark() const { return m_dark; }
    void setPalette(const Palette &palette, bool dark);

signals:
    void changed();

private:
    ThemeNotifier();
    Palette m_palette;
    bool m_dark = false;
};

} // namespace dexaro
