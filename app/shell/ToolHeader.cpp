/*
 * Shows the current tool's tile, title and description beside an actions widget made by a
 * replaceable factory. Both setTool and a resize across the compact threshold lead to
 * rebuildActions, which discards the old widget and asks the factory for one that suits the tool,
 * fields and width.
 */
#include "app/shell/ToolHeader.h"

#include "app/fields/ToolFields.h"
#include "app/pages/ShellHooks.h"
#include "app/shell/ThemedLabel.h"
#include "app/shell/ToolTile.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace dexaro {

ToolHeader::ToolHeader(SavedInputs *saved, QWidget *parent)
    : QWidget(parent)
    , m_saved(saved)
    , m_tile(new ToolTile(this))
    , m_title(new ThemedLabel(QString(), &Palette::text, this))
    , m_description(new ThemedLabel(QString(), &Palette::muted, this))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("toolHeader"));
    m_title->setObjectName(QStringLiteral("toolHeaderTitle"));
    m_description->setObjectName(QStringLiteral("toolHeaderDescription"));
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_description);

    m_row->setContentsMargins(16, 14, 16, 10);
    m_row->setSpacing(12);
    m_row->addWidget(m_tile, 0, Qt::AlignVCenter);
    m_row->addLayout(texts, 1);
    // The arguments equal the members' initial values, but m_actions is still null, so this first
    // call does build the actions.
    setTool(Tool::jsonViewer, nullptr);
}

void ToolHeader::setTool(Tool tool, ToolFields *fields)
{
    const bool same = tool == m_tool && fields == m_fields && m_actions;
    m_tool = tool;
    m_fields = fields;
    m_tile->setTool(tool);
    m_title->setText(tools::title(tool));
    m_description->setText(tools::description(tool));
    setToolTip(QString());
    if (!same)
        rebuildActions();
}

void ToolHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A width of 639 is compact and 640 is not; rebuilding only on a change keeps the actions
    // alive during ordinary resizing.
    const bool compact = event->size().width() < compactThreshold;
    if (compact != m_compact) {
        m_compact = compact;
        rebuildActions();
    }
}

void ToolHeader::rebuildActions()
{
    // Deleting the widget also clears the QPointer, so m_actions is null if there is no factory.
    delete m_actions;
    const HeaderActionsFactory &factory = headerActionsFactory();
    if (!factory)
        return;
    m_actions = factory(m_tool, m_fields, m_saved, m_compact, this);
    if (m_actions)
        m_row->addWidget(m_actions, 0, Qt::AlignVCenter);
}

} // namespace dexaro
