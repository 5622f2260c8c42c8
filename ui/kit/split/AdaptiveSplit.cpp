/*
 * Lays out panes beside or below each other and turns handle drags into a stored share of the
 * width. relayout() is the single place that sets geometry; with two panes side by side it also
 * records the available width, minimum and fraction that dragBy() builds on. During a drag the
 * share lives in m_dragFraction, and endDrag() moves it to the settings, or to m_localFraction
 * outside a tool scope.
 */
#include "ui/kit/split/AdaptiveSplit.h"

#include "app/pages/ToolPage.h"
#include "app/settings/AppSettings.h"
#include "ui/kit/SettingsFollower.h"
#include "ui/kit/split/SplitHandle.h"

#include <QEvent>

#include <cmath>

namespace dexaro {

std::optional<QString> SplitScope::maybeOf(const QWidget *widget)
{
    const std::optional<Tool> tool = toolScopeOf(widget);
    return tool ? std::optional(tools::name(*tool)) : std::nullopt;
}

AdaptiveSplit::AdaptiveSplit(QWidget *parent)
    : QWidget(parent)
    , m_handle(new SplitHandle(this))
    , m_settings(new SettingsFollower(this, [this] { relayout(); }))
{
    m_handle->hide();
}

AdaptiveSplit::AdaptiveSplit(QWidget *first, QWidget *second, QWidget *parent)
    : AdaptiveSplit(parent)
{
    addWidget(first);
    addWidget(second);
}

void AdaptiveSplit::addWidget(QWidget *pane)
{
    pane->setParent(this);
    pane->show();
    m_panes.append(pane);
    // A newly parented child is stacked on top, so the handle is raised again.
    m_handle->raise();
    relayout();
}

void AdaptiveSplit::setBreakpoint(int width)
{
    m_breakpoint = width;
    relayout();
}

bool AdaptiveSplit::isSideBySide() const
{
    return width() >= m_breakpoint;
}

double AdaptiveSplit::storedFraction() const
{
    // A drag in progress wins over the saved share. Inside a tool scope without a saved share the
    // result is the default; m_localFraction is not consulted there.
    if (m_dragFraction)
        return *m_dragFraction;
    if (const std::optional<QString> scope = SplitScope::maybeOf(this)) {
        if (const std::optional<double> stored = m_settings->settings().split(*scope))
            return *stored;
    } else if (m_localFraction) {
        return *m_localFraction;
    }
    return defaultFraction;
}

void AdaptiveSplit::relayout()
{
    const int w = width();
    const int h = height();
    const bool wide = w >= m_breakpoint;
    if (wide && m_panes.size() == 2) {
        const double available = w - handleThickness;
        // At 800 pixels, 784 remain beside the handle, the minimum is 160 / 784, about 0.204, and
        // halves give 392 each. The cap of 0.5 keeps the lower bound of the clamp from passing the
        // upper one when two minimum panes do not fit.
        const double minimum = std::min(minimumPaneWidth / available, 0.5);
        const double fraction = std::clamp(storedFraction(), minimum, 1 - minimum);
        m_lastAvailable = available;
        m_lastMinimum = minimum;
        m_lastFraction = fraction;
        const int firstWidth = int(std::lround(available * fraction));
        m_panes[0]->setGeometry(0, 0, firstWidth, h);
        m_handle->setGeometry(firstWidth, 0, handleThickness, h);
        m_handle->show();
        m_panes[1]->setGeometry(firstWidth + handleThickness, 0, w - firstWidth - handleThickness, h);
        return;
    }
    m_handle->hide();
    const int count = int(m_panes.size());
    if (count == 0)
        return;
    const int gap = wide ? handleThickness : stackedGap;
    const int space = (wide ? w : h) - gap * (count - 1);
    int position = 0;
    for (int i = 0; i < count; ++i) {
        // Differences of rounded-down running totals add up exactly to the space: 100 pixels for
        // three panes give 33, 33 and 34.
        const int share = (space * (i + 1)) / count - (space * i) / count;
        if (wide)
            m_panes[i]->setGeometry(position, 0, share, h);
        else
            m_panes[i]->setGeometry(0, position, w, share);
        position += share + gap;
    }
}

void AdaptiveSplit::dragBy(double dx)
{
    // Zero until two panes have been laid out side by side, so there is no width to divide by yet.
    if (m_lastAvailable <= 0)
        return;
    const double current = m_dragFraction.value_or(m_lastFraction);
    m_dragFraction = std::clamp(current + dx / m_lastAvailable, m_lastMinimum, 1 - m_lastMinimum);
    relayout();
}

void AdaptiveSplit::endDrag()
{
    // Cleared first, so the layout below reads the saved share. A click without movement leaves
    // nothing here and writes nothing.
    const std::optional<double> fraction = std::exchange(m_dragFraction, std::nullopt);
    if (!fraction)
        return;
    if (const std::optional<QString> scope = SplitScope::maybeOf(this))
        m_settings->settings().setSplit(*scope, fraction);
    else
        m_localFraction = fraction;
    relayout();
}

void AdaptiveSplit::resetFraction()
{
    m_dragFraction.reset();
    m_localFraction.reset();
    if (const std::optional<QString> scope = SplitScope::maybeOf(this))
        m_settings->settings().setSplit(*scope, std::nullopt);
    relayout();
}

QSize AdaptiveSplit::sizeHint() const
{
    return {800, 480};
}

QSize AdaptiveSplit::minimumSizeHint() const
{
    return {0, 0};
}

void AdaptiveSplit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool AdaptiveSplit::event(QEvent *event)
{
    // The tool scope is known only once the page sits in the shell.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        relayout();
    return QWidget::event(event);
}

} // namespace dexaro
