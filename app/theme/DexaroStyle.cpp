/*
 * Paints Qt controls in the application's palette on top of the Fusion style. The drawing methods
 * read the palette in force at that moment, handle a chosen set of elements with the helpers at
 * the top, and leave the others to Fusion. Polishing prepares widgets beforehand: it turns on
 * hover tracking for some and installs this object as event filter on menus and tool tips, whose
 * corners eventFilter then cuts with a mask. The sizes from pixelMetric shape the rectangles that
 * the drawing code receives, so the two must be changed together.
 */
#include "app/theme/DexaroStyle.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

namespace dexaro {
namespace {

constexpr qreal controlRadius = 8;
constexpr qreal popupRadius = 8;

// Blends a translucent colour onto another and returns an opaque result; the alpha of the lower
// colour is ignored. White at alpha 0.25 over black gives 0.25 in each channel.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// Scales the alpha the colour already has instead of replacing it: 0.8 faded by 0.5 ends at 0.4.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

bool enabled(const QStyleOption *option)
{
    return option->state & QStyle::State_Enabled;
}
// A disabled control never counts as hovered. The pressed test has the same guard, so callers can
// pick a fill without checking first.
bool hovered(const QStyleOption *option)
{
    return enabled(option) && (option->state & QStyle::State_MouseOver);
}
bool pressed(const QStyleOption *option)
{
    return enabled(option) && (option->state & QStyle::State_Sunken);
}

// A rounded box on whole-pixel edges, so 1-pixel borders stay crisp.
void roundedBox(QPainter *painter, QRectF rect, qreal radius, const QBrush &fill, const QColor &border)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A fully transparent border switches the pen off, which is how callers ask for a box without
    // an outline.
    painter->setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    painter->setBrush(fill);
    // The half-pixel inset centres the pen on pixels. It applies to boxes without a border too, so
    // those come out one pixel smaller in each direction.
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter->restore();
}

void fieldBox(QPainter *painter, const QStyleOption *option)
{
    const Palette &p = Palette::current();
    const bool focused = enabled(option) && (option->state & QStyle::State_HasFocus);
    const QColor fill = enabled(option) ? p.field : faded(p.field, 0.5);
    roundedBox(painter, option->rect, controlRadius, fill, p.border);
    // A text field shows its focus however it got it: typing goes there.
    if (focused)
        focusring::paint(*painter, option->rect, controlRadius);
}

// Qt sets the second flag when focus last moved by keyboard, so a control focused with a mouse
// click gets no ring, unlike a text field.
bool keyboardFocus(const QStyleOption *option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_KeyboardFocusChange);
}

void buttonBox(QPainter *painter, const QStyleOption *option, bool isDefault)
{
    const Palette &p = Palette::current();
    // A disabled default button skips the accent and gets the plain look below.
    if (isDefault && enabled(option)) {
        QColor fill = p.accent;
        if (pressed(option))
            fill = fill.darker(115);
        else if (hovered(option))
            fill = fill.lighter(108);
        roundedBox(painter, option->rect, controlRadius, fill, Qt::transparent);
        return;
    }
    QColor fill = p.field;
    // Held down and checked share a fill, and both win over hover. The tint is laid over the field
    // colour, itself laid over the window colour, so the result is opaque whatever alpha the
    // palette colours carry.
    if (pressed(option) || (option->state & QStyle::State_On))
        fill = over(p.selection, over(p.field, p.window));
    else if (hovered(option))
        fill = over(p.subtle, over(p.field, p.window));
    // Fading comes last so that it also reaches a disabled button that is checked.
    if (!enabled(option))
        fill = faded(fill, 0.5);
    roundedBox(painter, option->rect, controlRadius, fill, p.border);
}

void checkMark(QPainter *painter, const QRectF &box, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The stroke grows with the box: 14 pixels give 1.75, and below 12 pixels the minimum of 1.5
    // applies.
    QPen pen(color, qMax(1.5, box.width() / 8));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    const qreal w = box.width(), h = box.height();
    QPainterPath path;
    path.moveTo(box.left() + w * 0.26, box.top() + h * 0.52);
    path.lineTo(box.left() + w * 0.43, box.top() + h * 0.69);
    path.lineTo(box.left() + w * 0.75, box.top() + h * 0.33);
    painter->drawPath(path);
    painter->restore();
}

void chevronDown(QPainter *painter, const QRectF &box, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    const QPointF c = box.center();
    // A quarter of the shorter side: in a 16 x 16 box the chevron is 8 pixels wide and 4 high.
    const qreal s = qMin(box.width(), box.height()) / 4;
    painter->drawPolyline(
        QPolygonF({c + QPointF(-s, -s / 2), c + QPointF(0, s / 2), c + QPointF(s, -s / 2)}));
    painter->restore();
}

} // namespace

// The proxy takes ownership of the Fusion style created here; the calls to the base class below
// end up in it.
DexaroStyle::DexaroStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("dexaro"));
}

void DexaroStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Hover fills need hover events; pop-ups need a clear background for round corners.
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) ||
        qobject_cast<QTabBar *>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // Pop-ups get round corners from a mask, not from a translucent window:
    // without a compositor the transparent corners of such a window show black.
    if (qobject_cast<QMenu *>(widget) || widget->inherits("QTipLabel")) {
        // Changing a window flag hides a window that is already showing, so this belongs here,
        // before the pop-up first appears.
        widget->setWindowFlag(Qt::NoDropShadowWindowHint);
        // Installing the same filter again does not register it twice, so polishing a widget
        // repeatedly is harmless.
        widget->installEventFilter(this);
    }
}

void DexaroStyle::unpolish(QWidget *widget)
{
    // Qt ignores this for widgets that never had the filter, so no type check is needed.
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool DexaroStyle::eventFilter(QObject *watched, QEvent *event)
{
    // The mask has a fixed shape and must be made anew for each size. Show covers a pop-up that
    // got its size before the filter was installed.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (auto *popup = qobject_cast<QWidget *>(watched)) {
            QPainterPath outline;
            outline.addRoundedRect(QRectF(popup->rect()), popupRadius, popupRadius);
            // A mask either keeps or drops a whole pixel, hence the conversion to integer points.
            // Its radius matches the border that drawPrimitive paints for menus and tool tips.
            popup->setMask(QRegion(outline.toFillPolygon().toPolygon()));
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

// A case that returns without painting is deliberate: it leaves the element blank, whereas passing
// it on would bring back Fusion's look.
void DexaroStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    const Palette &p = Palette::current();
    switch (element) {
    case PE_PanelButtonCommand: {
        // The cast yields null for an option of another type, and the button is then drawn as a
        // plain one.
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        buttonBox(painter, option, button && (button->features & QStyleOptionButton::DefaultButton));
        return;
    }
    // A tool button at rest gets no box at all; a checked one keeps the selection colour even
    // while hovered.
    case PE_PanelButtonTool:
        if (pressed(option) || (option->state & State_On))
            roundedBox(painter, option->rect, controlRadius, p.selection, Qt::transparent);
        else if (hovered(option))
            roundedBox(painter, option->rect, controlRadius, p.subtle, Qt::transparent);
        return;
    case PE_FrameLineEdit:
    case PE_PanelLineEdit:
        // A line width of 0 means a line edit without a frame, for instance the one inside a combo
        // box whose own box is already painted.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && frame->lineWidth > 0)
            fieldBox(painter, option);
        return;
    case PE_FrameFocusRect:
        // Buttons and check boxes ring their whole box; other controls the rect they ask for.
        if (keyboardFocus(option)) {
            const bool wholeWidget = widget && qobject_cast<const QAbstractButton *>(widget);
            focusring::paint(*painter, wholeWidget ? QRectF(widget->rect()) : QRectF(option->rect),
                             controlRadius);
        }
        return;
    case PE_IndicatorCheckBox: {
        const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
        // Checked and partly checked share the accent fill; the mark drawn afterwards tells them
        // apart, a tick for one and a dash for the other.
        const bool on = option->state & (State_On | State_NoChange);
        QColor fill = on ? p.accent : p.field;
        if (!enabled(option))
            fill = faded(fill, 0.5);
        roundedBox(painter, box, 4, fill, on ? Qt::transparent : (hovered(option) ? p.muted : p.border));
        if (option->state & State_On)
            checkMark(painter, box, Qt::white);
        else if (option->state & State_NoChange)
            painter->fillRect(
                QRectF(box.left() + box.width() * 0.25, box.center().y() - 1, box.width() * 0.5, 2),
                Qt::white);
        return;
    }
    case PE_IndicatorRadioButton: {
        const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool on = option->state & State_On;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(on ? Qt::NoPen : QPen(hovered(option) ? p.muted : p.border, 1));
        painter->setBrush(on ? (enabled(option) ? p.accent : faded(p.accent, 0.5)) : p.field);
        painter->drawEllipse(box);
        if (on) {
            painter->setBrush(Qt::white);
            // For a 16-pixel indicator the circle is 13 pixels across and the white dot has a
            // radius of 2.6.
            const qreal r = box.width() * 0.2;
            painter->drawEllipse(box.center(), r, r);
        }
        painter->restore();
        return;
    }
    case PE_PanelMenu:
    case PE_FrameMenu:
    case PE_PanelTipLabel:
        // The pop-up window is not translucent, so its colour is first flattened onto the window
        // colour.
        roundedBox(painter, option->rect, popupRadius, over(p.popup, p.window), p.glassBorder);
        return;
    case PE_PanelItemViewItem:
    case PE_PanelItemViewRow:
        // Selection wins over hover, and hover applies to items but not to whole rows. In the
        // remaining cases Fusion paints, which keeps backgrounds such as alternating rows.
        if (option->state & State_Selected)
            painter->fillRect(option->rect, p.selection);
        else if (element == PE_PanelItemViewItem && hovered(option))
            painter->fillRect(option->rect, p.subtle);
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    case PE_FrameGroupBox:
        roundedBox(painter, option->rect, 12, p.field, p.border);
        return;
    case PE_FrameTabWidget:
        roundedBox(painter, option->rect, 12, Qt::transparent, p.border);
        return;
    case PE_IndicatorArrowDown:
        chevronDown(painter, option->rect, enabled(option) ? p.muted : faded(p.muted, 0.5));
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

// Cases that finish their element return; those that break, including a failed option cast, reach
// the Fusion call at the end.
void DexaroStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    const Palette &p = Palette::current();
    switch (element) {
    case CE_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            // The separator is a one-pixel line that stops 8 pixels short of each side.
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                const int y = option->rect.center().y();
                painter->fillRect(QRect(option->rect.left() + 8, y, option->rect.width() - 16, 1), p.border);
                return;
            }
            if ((option->state & State_Selected) && enabled(option)) {
                QStyleOptionMenuItem plain = *item;
                // With the selected state removed from a copy, Fusion draws icon and text as for
                // an ordinary item and leaves out its own highlight. The rounded box must be
                // painted before that call or it would cover the text.
                plain.state &= ~State_Selected;
                roundedBox(painter, QRectF(option->rect).adjusted(4, 1, -4, -1), 6, p.selection,
                           Qt::transparent);
                // A transparent window colour keeps Fusion from filling over the box just painted.
                plain.palette.setColor(QPalette::Window, Qt::transparent);
                QProxyStyle::drawControl(element, &plain, painter, widget);
                return;
            }
        }
        break;
    case CE_TabBarTabShape:
        // Tab bars read as segmented controls: the chosen tab on `selection`.
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            // The inset leaves a gap of 2 pixels between neighbouring tabs. A tab that is neither
            // chosen nor hovered gets no shape, and its label is a separate element.
            const QRectF r = QRectF(tab->rect).adjusted(1, 2, -1, -2);
            if (tab->state & State_Selected)
                roundedBox(painter, r, controlRadius, p.selection, p.border);
            else if (hovered(option))
                roundedBox(painter, r, controlRadius, p.subtle, Qt::transparent);
            return;
        }
        break;
    case CE_ProgressBarGroove:
        roundedBox(painter, option->rect, option->rect.height() / 2.0, p.subtle, p.border);
        return;
    case CE_ProgressBarContents:
        if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option)) {
            // Widening to 64 bits first keeps the subtraction from overflowing for extreme limits.
            // With a range of 0 to 200 and progress 50, the bar fills a quarter of the width.
            const qint64 span = qint64(bar->maximum) - bar->minimum;
            // An empty range paints no bar, which also avoids a division by zero.
            if (span > 0) {
                QRectF r = bar->rect;
                r.setWidth(r.width() * double(bar->progress - bar->minimum) / span);
                roundedBox(painter, r, r.height() / 2, p.accent, Qt::transparent);
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void DexaroStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const Palette &p = Palette::current();
    switch (control) {
    case CC_ComboBox:
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            // An editable combo box looks like a text field, with its focus ring; a fixed one
            // looks like a button. The text itself is drawn elsewhere.
            if (combo->editable)
                fieldBox(painter, option);
            else
                buttonBox(painter, option, false);
            const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget);
            chevronDown(painter, arrow, enabled(option) ? p.muted : faded(p.muted, 0.5));
            return;
        }
        break;
    case CC_SpinBox:
        if (const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option)) {
            if (spin->frame)
                fieldBox(painter, option);
            // The field box is already painted, so Fusion gets a copy without frame and with a
            // transparent button colour, and adds the arrows on top.
            QStyleOptionSpinBox arrows = *spin;
            arrows.frame = false;
            arrows.subControls &= ~SC_SpinBoxFrame;
            arrows.palette.setColor(QPalette::Button, Qt::transparent);
            QProxyStyle::drawComplexControl(control, &arrows, painter, widget);
            return;
        }
        break;
    case CC_Slider:
        if (const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            const QRect groove = subControlRect(control, option, SC_SliderGroove, widget);
            const QRect handle = subControlRect(control, option, SC_SliderHandle, widget);
            const bool horizontal = slider->orientation == Qt::Horizontal;
            // The track is given as 4 pixels thick, but the inset in roundedBox makes it 3 on
            // screen.
            QRectF track = groove;
            if (horizontal)
                track = QRectF(groove.left(), groove.center().y() - 1.5, groove.width(), 4);
            else
                track = QRectF(groove.center().x() - 1.5, groove.top(), 4, groove.height());
            // The bare track in muted grey: the border colour vanishes on dark cards.
            roundedBox(painter, track, 2, over(faded(p.muted, 0.45), p.window), Qt::transparent);
            // The accent part runs from the left end to the middle of the handle, or from the
            // bottom up to it when vertical. The knob painted later hides where it ends.
            QRectF filled = track;
            if (horizontal)
                filled.setRight(handle.center().x());
            else
                filled.setTop(handle.center().y());
            roundedBox(painter, filled, 2, enabled(option) ? p.accent : p.muted, Qt::transparent);
            // An 18-pixel handle gives a 16-pixel knob, which leaves a margin for the outline.
            const qreal d = qMin(handle.width(), handle.height()) - 2;
            const QRectF knob(QPointF(handle.center()) - QPointF(d / 2, d / 2), QSizeF(d, d));
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            // Keyboard focus replaces the knob's thin border with the ring, so it marks the handle
            // and not the whole slider.
            const bool ring = keyboardFocus(option);
            painter->setPen(ring ? QPen(focusring::color(), focusring::width) : QPen(p.border, 1));
            painter->setBrush(QColor(Qt::white));
            painter->drawEllipse(ring ? knob.adjusted(0.5, 0.5, -0.5, -0.5) : knob);
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Geometry is Fusion's, unchanged. The combo box arrow, slider groove and slider handle above are
// painted into these rectangles.
QRect DexaroStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                  SubControl subControl, const QWidget *widget) const
{
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

int DexaroStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        // After the insets in drawPrimitive, 16 pixels become a check box of 14.
        return 16;
    case PM_MenuPanelWidth:
        return 4;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 2;
    case PM_SliderThickness:
    case PM_SliderLength:
        return 18;
    case PM_ToolTipLabelFrameWidth:
        return 6;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // The label stays still while a button is held down; the fill alone shows the press.
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int DexaroStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 400;
    case SH_Menu_Mask:
    case SH_ToolTip_Mask:
        // Zero tells Qt to take no mask from the style, so the one set in eventFilter stays in
        // force.
        return 0;
    case SH_ComboBox_Popup:
        return 0; // a list below the box, not a menu over it
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace dexaro
