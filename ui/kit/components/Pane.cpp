#include "ui/kit/components/Pane.h"

#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/KitStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace dexaro {

Pane::Pane(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new ElidedLabel(title))
    , m_header(new QHBoxLayout)
    , m_column(new QVBoxLayout(this))
{
    m_title->setFont(kitstyle::smallTitle(this));
    auto *header = new QWidget;
    header->setFixedHeight(headerHeight);
    header->setLayout(m_header);
    m_header->setContentsMargins(2, 0, 0, 0);
    m_header->setSpacing(2);
    m_header->addWidget(m_title, 1);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
    m_column->addWidget(header);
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
}

void Pane::setBody(QWidget *body)
{
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->deleteLater();
    }
    m_body = body;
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
    updateFooter();
}

} // namespace dexaro
