/*
 * Forms the header of the narrow layout, which is in one of two states. showList() gives the plain
 * state with the application's name, and the constructor ends in it; showTool() adds the back
 * button, the tool's title and whatever actions the installed factory makes for that tool. The bar
 * does not navigate: the back button only emits backRequested().
 */
#include "app/shell/NarrowBar.h"

#include "app/pages/ShellHooks.h"
#include "app/shell/IconFont.h"
#include "app/shell/ShellWidgets.h"
#include "app/shell/ThemedLabel.h"
#include "app/theme/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace dexaro {

NarrowBar::NarrowBar(SavedInputs *saved, QWidget *parent)
    : QWidget(parent)
    , m_saved(saved)
    , m_back(glyphButton(glyphs::back, 20, QStringLiteral("Back"), this))
    , m_title(new ThemedLabel(QString(), &Palette::text, this))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("narrowBar"));
    m_back->setObjectName(QStringLiteral("narrowBack"));
    m_title->setObjectName(QStringLiteral("narrowTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    setFixedHeight(52);
    m_row->setContentsMargins(8, 6, 12, 6);
    m_row->setSpacing(6);
    m_row->addWidget(m_back);
    m_row->addWidget(m_title, 1);
    connect(m_back, &QToolButton::clicked, this, &NarrowBar::backRequested);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, qOverload<>(&QWidget::update));
    showList();
}

QString NarrowBar::title() const
{
    return m_title->text();
}

void NarrowBar::showList()
{
    m_back->hide();
    m_title->setText(QStringLiteral("Dexaro"));
    // With the back button hidden the title would sit too close to the edge, so the left margin is
    // 16 here and 8 in showTool().
    m_row->setContentsMargins(16, 6, 12, 6);
    // Deleting the widget also takes it out of the row.
    delete m_actions;
}

void NarrowBar::showTool(Tool tool, ToolFields *fields)
{
    m_back->show();
    m_title->setText(tools::title(tool));
    m_row->setContentsMargins(8, 6, 12, 6);
    // The old actions were made for the previous tool and its fields, so they go before new ones
    // are made, and also when no factory is set.
    delete m_actions;
    if (const HeaderActionsFactory &factory = headerActionsFactory()) {
        m_actions = factory(tool, fields, m_saved, true, this);
        // The factory may return null for a tool; the bar then has only the button and the title.
        if (m_actions)
            m_row->addWidget(m_actions, 0, Qt::AlignVCenter);
    }
}

void NarrowBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A line one pixel high along the bottom edge, inside the fixed height.
    painter.fillRect(QRect(0, height() - 1, width(), 1), Palette::current().border);
}

} // namespace dexaro
