/*
 * Fills the window area with a flat colour and, unless surfaces are solid or the window is glass,
 * lays radial glows over it. The static paint method needs no widget and takes its inputs as
 * arguments, so other code can reproduce the same picture; paintEvent supplies the live values.
 * Changes of theme, system appearance or settings trigger a repaint.
 */
#include "app/theme/Backdrop.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Palette.h"
#include "app/theme/Surfaces.h"
#include "app/theme/SystemAppearance.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace dexaro {
namespace {

struct Glow
{
    QColor Palette::*role;
    QPointF centre; // -1 left/top edge, 1 right/bottom edge
    double darkOpacity;
    double lightOpacity;
};

constexpr Glow glows[] = {
    {&Palette::accent, {-0.9, -1.1}, 0.22, 0.18},
    {&Palette::glowSecondary, {1.1, 0.9}, 0.16, 0.12},
    {&Palette::glowTertiary, {0.6, -0.8}, 0.10, 0.12},
};

} // namespace

Backdrop::Backdrop(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("backdrop"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    connect(&SystemAppearance::instance(), &SystemAppearance::changed, this, qOverload<>(&QWidget::update));
    followSettings();
}

bool Backdrop::event(QEvent *event)
{
    // The settings object is looked up from this widget, so a new parent calls for a new lookup.
    if (event->type() == QEvent::ParentChange)
        followSettings();
    return QWidget::event(event);
}

void Backdrop::followSettings()
{
    // UniqueConnection keeps a repeated lookup of the same settings object from adding a second
    // connection.
    connect(&AppSettings::of(this), &AppSettings::changed, this, qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
}

void Backdrop::paint(QPainter &painter, QSizeF size, const Palette &palette, bool dark, bool solid)
{
    const QRectF box(QPointF(0, 0), size);
    painter.fillRect(box, palette.window);
    if (solid || glassWindow)
        return;
    // Radii are relative to the shorter side, centres to the box.
    const double radius = 0.9 * std::min(size.width(), size.height());
    for (const Glow &glow : glows) {
        // Maps -1..1 to 0..size: a centre of (-0.9, -1.1) lands at 5% of the width and 5% of the
        // height above the box.
        const QPointF centre((glow.centre.x() + 1) / 2 * size.width(),
                             (glow.centre.y() + 1) / 2 * size.height());
        QColor inner = palette.*glow.role;
        inner.setAlphaF(inner.alphaF() * (dark ? glow.darkOpacity : glow.lightOpacity));
        QColor outer = inner;
        // The gradient stays transparent past its radius, so filling the whole box adds nothing
        // there.
        outer.setAlpha(0);
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, inner);
        gradient.setColorAt(1, outer);
        painter.fillRect(box, gradient);
    }
}

void Backdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, size(), Palette::current(), ThemeNotifier::instance().isDark(), solidSurfaces(this));
}

} // namespace dexaro
