/*
 * Lays out a column of header, body and footer and adapts it to the pane's size. Each resize
 * checks the width to choose between a header of one or two rows, and the height to show or hide
 * the footer. The title and a box holding the actions are moved between cells of one grid, so the
 * action widgets keep their parent and order.
 */
#include "ui/kit/components/Pane.h"

#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/KitStyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace dexaro {
namespace {

// The height of the second header row, which holds the actions when narrow.
constexpr int actionsRowHeight = 32;

} // namespace

Pane::Pane(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new ElidedLabel(title))
    , m_header(new QHBoxLayout)
    , m_column(new QVBoxLayout(this))
{
    m_title->setFont(kitstyle::smallTitle(this));
    m_headerBox = new QWidget;
    m_headerBox->setFixedHeight(headerHeight);
    m_headerGrid = new QGridLayout(m_headerBox);
    m_headerGrid->setContentsMargins(2, 0, 0, 0);
    m_headerGrid->setSpacing(2);
    m_actions = new QWidget;
    m_actions->setLayout(m_header);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(2);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    m_column->addWidget(m_headerBox);
    arrangeHeader(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
}

void Pane::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString Pane::title() const
{
    return m_title->text();
}

void Pane::addHeaderAction(QWidget *action)
{
    m_header->addWidget(action);
    // Keeps the present arrangement; whether the actions still fit beside the title is decided in
    // resizeEvent.
    arrangeHeader(m_stacked);
}

// Side by side while the title and the actions both fit; narrower, the
// actions take a row of their own under the title, so neither is cut.
void Pane::arrangeHeader(bool stacked)
{
    m_stacked = stacked;
    // Both are taken out first so that they can be added at their new cells. On the first call
    // neither is in the grid yet.
    m_headerGrid->removeWidget(m_title);
    m_headerGrid->removeWidget(m_actions);
    if (stacked) {
        m_headerGrid->addWidget(m_title, 0, 0);
        m_headerGrid->addWidget(m_actions, 1, 0, Qt::AlignRight);
        m_headerBox->setFixedHeight(headerHeight + actionsRowHeight);
    } else {
        m_headerGrid->addWidget(m_title, 0, 0);
        m_headerGrid->addWidget(m_actions, 0, 1);
        m_headerGrid->setColumnStretch(0, 1);
        m_headerBox->setFixedHeight(headerHeight);
    }
}

bool Pane::headerFits(int width) const
{
    // A longer title counts as 120. With a title of 200 and actions of 150 the header needs 2 +
    // 120 + 2 + 150 = 274 to stay on one row.
    const int titleWidth = qMin(m_title->sizeHint().width(), 120);
    return width >= 2 + titleWidth + m_headerGrid->spacing() + m_actions->sizeHint().width();
}

void Pane::setBody(QWidget *body)
{
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = body;
    // Index 1 is just below the header, so the body lands above a footer that was set earlier. The
    // stretch of 1 gives it the spare height.
    m_column->insertWidget(1, body, 1);
}

void Pane::setFooter(QWidget *footer)
{
    if (m_footer) {
        m_column->removeWidget(m_footer);
        m_footer->deleteLater();
    }
    m_footer = footer;
    m_column->addWidget(footer);
    updateFooter();
}

bool Pane::footerShown() const
{
    // isHidden looks at the footer's own state, so the answer does not depend on the pane itself
    // being on screen.
    return m_footer && !m_footer->isHidden();
}

void Pane::updateFooter()
{
    if (m_footer)
        m_footer->setVisible(height() >= footerMinimumHeight);
}

void Pane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool stacked = !headerFits(event->size().width());
    // The choice depends on the width alone, so the height added by a second row cannot switch it
    // back.
    if (stacked != m_stacked)
        arrangeHeader(stacked);
    updateFooter();
}

} // namespace dexaro
