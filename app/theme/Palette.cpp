/*
 * Defines the light and dark colour sets, blends between them and holds the one in force. Both
 * sets are plain value lists that are matched to the members by position through a table of member
 * pointers, and blending walks the same table. ThemeNotifier stores the active set, which
 * Palette::current() hands to drawing code, and signals each change.
 */
#include "app/theme/Palette.h"

#include <array>

namespace dexaro {
namespace {

QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

// Blends every channel, alpha included, for t from 0 to 1. Adding 0.5 before the cast rounds to
// nearest: 0 to 255 at t = 0.5 gives 127.5 + 0.5 = 128.
QColor mix(const QColor &a, const QColor &b, double t)
{
    auto channel = [t](int from, int to) { return static_cast<int>(from + (to - from) * t + 0.5); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

// The roles in declaration order, for operations that touch all of them.
std::array<QColor Palette::*, 26> roles()
{
    // The value lists in light() and dark() follow this order, so a role added or moved here must
    // change in both of them too.
    return {
        &Palette::window,        &Palette::glass,        &Palette::field,          &Palette::border,
        &Palette::subtle,        &Palette::selection,    &Palette::accent,         &Palette::text,
        &Palette::muted,         &Palette::success,      &Palette::warning,        &Palette::danger,
        &Palette::glassBorder,   &Palette::glassSheen,   &Palette::popup,          &Palette::shadow,
        &Palette::syntaxKey,     &Palette::syntaxString, &Palette::syntaxNumber,   &Palette::syntaxKeyword,
        &Palette::glowSecondary, &Palette::glowTertiary, &Palette::matchHighlight, &Palette::jwtHeader,
        &Palette::jwtPayload,    &Palette::jwtSignature};
}

// Value i goes to role i. A list that is too short still compiles, and its last roles become
// transparent black. The group tints are not part of it; callers set them afterwards.
Palette fromValues(const std::array<quint32, 26> &values)
{
    Palette palette;
    const auto members = roles();
    for (size_t i = 0; i < members.size(); ++i)
        palette.*members[i] = argb(values[i]);
    return palette;
}

std::array<QColor, 8> tints(const std::array<quint32, 8> &values)
{
    std::array<QColor, 8> colours;
    for (size_t i = 0; i < values.size(); ++i)
        colours[i] = argb(values[i]);
    return colours;
}

} // namespace

Palette Palette::light()
{
    // Values read 0xAARRGGBB: the seventh, 0xFF007AFF, is the opaque accent, and the sixth is the
    // same blue at alpha 0x24 for selections.
    Palette palette =
        fromValues({0xFFE9EBF0, 0xB8FFFFFF, 0xD9FFFFFF, 0x1A000000, 0x0A000000, 0x24007AFF, 0xFF007AFF,
                    0xFF1D1D1F, 0xFF6E6E73, 0xFF248A3D, 0xFFC93400, 0xFFD70015, 0x1F000000, 0x66FFFFFF,
                    0xF7FBFBFD, 0x1F000000, 0xFF0F68A0, 0xFFC41A16, 0xFF1C00CF, 0xFF9B2393, 0xFFAF52DE,
                    0xFF32ADE6, 0x80FFD54F, 0xFFC75B1C, 0xFF7B5CE0, 0xFF2E8B3E});
    palette.groupTints = tints(
        {0x5C4DA3FF, 0x665FD068, 0x5CFF6FA8, 0x5CA97BFF, 0x70FF9F45, 0x5C2CC6C0, 0x52FF5A4F, 0x70A6C83A});
    return palette;
}

Palette Palette::dark()
{
    Palette palette =
        fromValues({0xFF17181B, 0x99121316, 0x14FFFFFF, 0x1CFFFFFF, 0x10FFFFFF, 0x2E0A84FF, 0xFF0A84FF,
                    0xFFE8EAED, 0xFF9A9DA3, 0xFF30D158, 0xFFFF9F0A, 0xFFFF453A, 0x26FFFFFF, 0x14FFFFFF,
                    0xF0222327, 0x66000000, 0xFF6BDFFF, 0xFFFC6A5D, 0xFFD9C97C, 0xFFFC5FA3, 0xFFBF5AF2,
                    0xFF40C8E0, 0x80FFD54F, 0xFFFF9F5A, 0xFFB69CFF, 0xFF5FD37A});
    palette.groupTints = tints(
        {0x8C3F7FE8, 0x80309E48, 0x8CD04A85, 0x8C7A58E0, 0x8CC0741F, 0x80198C88, 0x8CC2423A, 0x80809A28});
    return palette;
}

Palette Palette::lerp(const Palette *other, double t) const
{
    // Without a target there is nothing to blend towards, so the result is an unchanged copy.
    if (!other)
        return *this;
    Palette result;
    for (auto role : roles())
        result.*role = mix(this->*role, other->*role, t);
    // The tints are an array and not in roles(), so they need their own pass.
    for (size_t i = 0; i < groupTints.size(); ++i)
        result.groupTints[i] = mix(groupTints[i], other->groupTints[i], t);
    return result;
}

// The reference is to the live palette, whose colours change with the theme; copy it to keep a
// fixed state.
const Palette &Palette::current()
{
    return ThemeNotifier::instance().palette();
}

ThemeNotifier &ThemeNotifier::instance()
{
    static ThemeNotifier notifier;
    return notifier;
}

ThemeNotifier::ThemeNotifier()
    : m_palette(Palette::light())
{}

void ThemeNotifier::setPalette(const Palette &palette, bool dark)
{
    // Setting the same state again stays silent and causes no needless repaints.
    if (palette == m_palette && dark == m_dark)
        return;
    // Both values are stored before the signal, so receivers never see new colours with the old
    // brightness.
    m_palette = palette;
    m_dark = dark;
    emit changed();
}

} // namespace dexaro
