/*
 * Paints a rounded panel in layers: the blurred backdrop, a translucent tint with a sheen, then
 * the border. In solid mode one flattened colour replaces the first two. The blur is the costly
 * step, so its result is kept with a key describing its inputs and is redone only when that key
 * changes. Theme, system and settings signals merely schedule a repaint; each paint reads the
 * current palette and surface mode afresh.
 */
#include "app/theme/GlassPane.h"

#include "app/settings/AppSettings.h"
#include "app/theme/Backdrop.h"
#include "app/theme/Blur.h"
#include "app/theme/Palette.h"
#include "app/theme/Surfaces.h"
#include "app/theme/SystemAppearance.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dexaro {
namespace {

// In widget pixels; it is multiplied by blurScale before it is applied to the reduced image.
constexpr double blurSigma = 30;
// The blur runs on a quarter-size copy: the backdrop holds only soft gradients.
constexpr double blurScale = 0.25;

// Blends two colours that may both be translucent. QColor is not premultiplied, so the weighted
// channels are divided by the combined alpha.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    const double b = bottom.alphaF() * (1 - a);
    const double alpha = a + b;
    // Two fully transparent colours would otherwise divide by zero.
    if (alpha <= 0)
        return Qt::transparent;
    return QColor::fromRgbF((top.redF() * a + bottom.redF() * b) / alpha,
                            (top.greenF() * a + bottom.greenF() * b) / alpha,
                            (top.blueF() * a + bottom.blueF() * b) / alpha, alpha);
}

// Finds the nearest Backdrop among the ancestors, or null when the pane stands on none.
Backdrop *backdropBehind(const QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *backdrop = qobject_cast<Backdrop *>(w))
            return backdrop;
    }
    return nullptr;
}

} // namespace

GlassPane::GlassPane(QWidget *parent, int radius, int margin)
    : QWidget(parent)
    , m_radius(radius)
    , m_margin(margin)
{
    setContentsMargins(margin, margin, margin, margin);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    connect(&SystemAppearance::instance(), &SystemAppearance::changed, this, qOverload<>(&QWidget::update));
    followSettings();
}

bool GlassPane::event(QEvent *event)
{
    // A new parent can bring the pane into the scope of other settings.
    if (event->type() == QEvent::ParentChange)
        followSettings();
    return QWidget::event(event);
}

void GlassPane::followSettings()
{
    // The unique connection keeps repeated calls for the same settings object from stacking up
    // duplicate repaints.
    connect(&AppSettings::of(this), &AppSettings::changed, this, qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
}

bool GlassPane::isFrosted() const
{
    return !solidSurfaces(this) && !glassWindow;
}

QColor GlassPane::borderColor() const
{
    const Palette &palette = Palette::current();
    return solidSurfaces(this) ? palette.border : palette.glassBorder;
}

// Returns the reduced, blurred image of the pane's surroundings, or a null image without a
// Backdrop, in which case the pane shows only its tint.
QImage GlassPane::blurredBackdrop(const QRect &paneRect)
{
    Backdrop *backdrop = backdropBehind(this);
    if (!backdrop)
        return {};
    const QPoint origin = mapTo(backdrop, paneRect.topLeft());
    const Palette &palette = Palette::current();
    const bool dark = ThemeNotifier::instance().isDark();
    // Position counts as well as size, since a moved pane covers another part of the backdrop.
    // Anything else that alters the rendering must join this key, or a stale image is reused.
    const QString key = QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                            .arg(origin.x())
                            .arg(origin.y())
                            .arg(paneRect.width())
                            .arg(paneRect.height())
                            .arg(backdrop->width())
                            .arg(backdrop->height())
                            .arg(palette.window.rgba() ^ palette.accent.rgba() ^ uint(dark));
    if (key == m_blurKey)
        return m_blurCache;

    // Render what lies behind the pane, with a border so the blur has context.
    const int pad = int(3 * blurSigma);
    // The border is 3 * 30 = 90 pixels a side: a 400 x 200 pane renders 580 x 380, stored as 145 x
    // 95.
    const QRect source = QRect(origin, paneRect.size()).adjusted(-pad, -pad, pad, pad);
    QImage image((QSizeF(source.size()) * blurScale).toSize().expandedTo({1, 1}),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the blur reads the image.
        QPainter painter(&image);
        painter.scale(blurScale, blurScale);
        // Applied after the scale, so the offset is in backdrop pixels.
        painter.translate(-source.topLeft());
        Backdrop::paint(painter, backdrop->size(), palette, dark, false);
    }
    m_blurCache = gaussianBlur(image, blurSigma * blurScale);
    m_blurKey = key;
    return m_blurCache;
}

void GlassPane::paintEvent(QPaintEvent *)
{
    const Palette &palette = Palette::current();
    const bool solid = solidSurfaces(this);
    // The half pixel centres the 1-pixel border on whole pixels, which keeps its straight edges
    // sharp.
    const QRectF shape =
        QRectF(rect()).adjusted(m_margin + 0.5, m_margin + 0.5, -m_margin - 0.5, -m_margin - 0.5);
    if (shape.isEmpty())
        return;
    QPainterPath path;
    path.addRoundedRect(shape, m_radius, m_radius);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (solid) {
        // Flattening the glass onto the opaque window colour leaves nothing behind the pane
        // visible.
        painter.fillPath(path, over(palette.glass, palette.window));
    } else {
        if (!glassWindow) {
            const QRect paneRect = shape.toAlignedRect();
            const QImage blurred = blurredBackdrop(paneRect);
            if (!blurred.isNull()) {
                // Must equal the border used in blurredBackdrop, or the image would be stretched
                // and shifted against the real backdrop.
                const int pad = int(3 * blurSigma);
                painter.save();
                painter.setClipPath(path);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRectF(paneRect.adjusted(-pad, -pad, pad, pad)), blurred);
                painter.restore();
            }
        }
        QLinearGradient gradient(shape.topLeft(), shape.bottomLeft());
        // The sheen is strongest at the top edge and has faded out a quarter of the way down.
        gradient.setColorAt(0, over(palette.glassSheen, palette.glass));
        gradient.setColorAt(0.25, palette.glass);
        gradient.setColorAt(1, palette.glass);
        painter.fillPath(path, gradient);
    }
    painter.setPen(QPen(solid ? palette.border : palette.glassBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace dexaro
