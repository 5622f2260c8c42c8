/*
 * Shows the node selected in a JsonTreeState: its path, type, match badge, copy buttons, and
 * either a list of children or the value itself. JsonDetails::refresh reads the state anew and
 * pushes everything into the widgets, so it has to run after each change of selection. A container
 * goes to JsonChildList, which paints rows straight from the node's children array; other values
 * go to a read-only code field. A click on a child row travels back as childActivated and selects
 * that child in the shared state.
 */
#include "ui/json_viewer/JsonDetails.h"

#include "ui/json_viewer/GroupedCount.h"

#include "core/json/JsonPathSyntax.h"
#include "core/json/JsonSearch.h"
#include "core/json/JsonTools.h"
#include "ui/json_viewer/JsonPreview.h"
#include "ui/json_viewer/JsonTreeState.h"
#include "ui/json_viewer/PathLabel.h"
#include "ui/kit/Kit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace dexaro {

JsonChildList::JsonChildList(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false); // the panel behind is the background
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(this);
        setFont(codeFont(this));
        // 1.4 times the font's pixel size plus 10 px of padding: a 13 px font gives 28.2, rounded
        // to 28. The scroll range depends on this height and is therefore updated right after it.
        m_rowHeight = int(std::lround(QFontInfo(font()).pixelSize() * 1.4 + 10));
        updateScrollRange();
        viewport()->update();
    });
}

// Keeps the bare pointer, so the node must stay alive while it is shown. `count` must not exceed
// the length of its children array, because paintEvent indexes up to count - 1 with no other
// check. The list starts again at the top for each node.
void JsonChildList::setNode(TreeNode *node, int count)
{
    m_node = node;
    m_count = count;
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

void JsonChildList::updateScrollRange()
{
    verticalScrollBar()->setSingleStep(m_rowHeight);
    verticalScrollBar()->setPageStep(viewport()->height());
    // The scroll value is a pixel offset: 100 rows of 28 px in a 400 px viewport give 0 to 2400. A
    // list that fits gets 0 to 0, never a negative end.
    verticalScrollBar()->setRange(0, std::max(0, m_count * m_rowHeight - viewport()->height()));
}

void JsonChildList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void JsonChildList::paintEvent(QPaintEvent *)
{
    if (!m_node || !m_node->children)
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    const Palette &palette = Palette::current();
    const int offset = verticalScrollBar()->value();
    // Limits the work to rows that touch the viewport, whatever the size of the container. At
    // offset 100 with 28 px rows the first is row 3, drawn at 84 - 100 = -16 and so partly cut off
    // at the top.
    const int first = offset / m_rowHeight;
    const int last = std::min(m_count - 1, (offset + viewport()->height()) / m_rowHeight);
    for (int i = first; i <= last; ++i) {
        const TreeNode &child = m_node->children[size_t(i)];
        const int top = i * m_rowHeight - offset;
        const QFontMetrics metrics(font());
        // Object keys take the key colour; children without a key are muted.
        painter.setPen(child.hasKey() ? palette.syntaxKey : palette.muted);
        painter.drawText(QRect(12, top, labelWidth - 8, m_rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(child.label(), Qt::ElideRight, labelWidth - 8));
        const PreviewText preview = previewText(*child.value, palette);
        // The value starts at a fixed x, so values line up whatever the label's length; the empty
        // query means nothing is highlighted.
        drawRuns(painter, {{preview.text, preview.color, false}}, 12 + labelWidth, viewport()->width() - 8,
                 top, m_rowHeight, QString(), palette);
    }
}

void JsonChildList::mousePressEvent(QMouseEvent *event)
{
    // Inverse of the row placement in paintEvent: y 50 at offset 100 is 150 / 28 = row 5. A click
    // below the last row is ignored.
    const int row = (event->position().toPoint().y() + verticalScrollBar()->value()) / m_rowHeight;
    if (row >= 0 && row < m_count)
        emit childActivated(row);
}

JsonDetails::JsonDetails(JsonTreeState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    m_path = new PathLabel(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_copyPath = new CopyButton(QStringLiteral("Copy path"), this);
    m_copyPath->setIconOnly(true);
    m_copyPathAs =
        new KitButton(QStringLiteral("Copy path as…"), char16_t(0xE5CF), KitButton::Look::icon, this);
    m_copyPathAs->setObjectName(QStringLiteral("copyPathAs"));
    m_pathMenu = new QMenu(m_copyPathAs);
    m_pathMenu->setObjectName(QStringLiteral("pathMenu"));
    for (PathSyntax syntax : JsonPathSyntax::all()) {
        QAction *action = m_pathMenu->addAction(JsonPathSyntax::label(syntax));
        // refreshPathMenu reads the syntax back from here to rewrite the entry's text.
        action->setData(int(syntax));
        connect(action, &QAction::triggered, this, [this, syntax] { copyPathIn(syntax); });
    }
    connect(m_copyPathAs, &KitButton::clicked, this, [this] {
        // The entries contain the selected node's path, so they are rewritten just before the menu
        // opens rather than on each selection.
        refreshPathMenu();
        m_pathMenu->popup(m_copyPathAs->mapToGlobal(QPoint(0, m_copyPathAs->height())));
    });
    m_typeIcon = new QLabel(this);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("type"));
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("matchBadge"));
    m_copyValue = new CopyButton(QStringLiteral("Copy value"), this);
    m_copyJson = new CopyButton(QStringLiteral("Copy JSON"), this);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    m_children = new JsonChildList(this);
    m_value = new CodeField(nullptr, this);
    m_value->setObjectName(QStringLiteral("valueView"));
    m_value->setReadOnly(true);
    m_body = new QStackedWidget(this);
    m_body->addWidget(m_children);
    m_body->addWidget(m_value);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_copyPath, 0, Qt::AlignTop);
    pathRow->addWidget(m_copyPathAs, 0, Qt::AlignTop);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_typeIcon);
    typeRow->addWidget(m_type);
    typeRow->addWidget(m_badge);
    typeRow->addStretch();
    typeRow->addWidget(m_copyValue);
    typeRow->addWidget(m_copyJson);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 4);
    layout->addLayout(pathRow);
    layout->addLayout(typeRow);
    layout->addWidget(divider);
    layout->addWidget(m_body, 1);

    connect(m_children, &JsonChildList::childActivated, this, [this](int index) {
        // The row number comes from the list, so it is checked against the node selected now
        // before it is used as an array index.
        TreeNode *node = m_state->selected();
        if (node && node->children && index < node->value->childCount())
            m_state->select(&node->children[size_t(index)], true);
    });
    kitstyle::followTheme(this, [this, divider] {
        const Palette &palette = Palette::current();
        QFont code = codeFont(13.0);
        m_path->setFont(code);
        m_path->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(palette.syntaxKey)));
        m_typeIcon->setFont(kitstyle::iconFont(16));
        m_typeIcon->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(palette.muted)));
        m_type->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(palette.muted)));
        m_badge->setStyleSheet(
            QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 8px; "
                           "font-size: 12px;")
                .arg(kitstyle::css(kitstyle::withAlpha(palette.warning, 0.18)), kitstyle::css(palette.text)));
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(kitstyle::css(palette.border)));
        // Returns at once while nothing is selected, so this can run before there is a node.
        refresh();
    });
}

void JsonDetails::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Below 400 px the two buttons drop their captions to leave room for the type and the badge.
    m_copyValue->setIconOnly(width() < 400);
    m_copyJson->setIconOnly(width() < 400);
}

QString JsonDetails::pathIn(PathSyntax syntax) const
{
    const TreeNode *node = m_state->selected();
    return node ? JsonPathSyntax::write(*m_state->document(), node->position(), syntax) : QString();
}

// Each entry shows the path it copies, cut short when long.
void JsonDetails::refreshPathMenu()
{
    for (QAction *action : m_pathMenu->actions()) {
        const auto syntax = PathSyntax(action->data().toInt());
        QString path = pathIn(syntax);
        // A path of 61 characters becomes 59 plus the ellipsis, 60 in all. Cutting comes before
        // the escaping, so a doubled & is never split and counts as one character.
        if (path.size() > 60)
            path = path.left(59) + QStringLiteral("…");
        // Escape & so the menu shows it rather than taking it as a mnemonic.
        path.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Qt menus show the text after a tab in the shortcut column, which sets the path apart
        // from the label.
        action->setText(JsonPathSyntax::label(syntax) + QLatin1Char('\t') + path);
    }
}

// Copies through the "Copy path" button, so it gives its usual feedback.
void JsonDetails::copyPathIn(PathSyntax syntax)
{
    // The button's own text is put back afterwards, so a plain click on it still copies the path
    // that refresh gave it.
    const QString shown = m_copyPath->copyText();
    m_copyPath->setCopyText(pathIn(syntax));
    m_copyPath->copy();
    m_copyPath->setCopyText(shown);
}

void JsonDetails::refresh()
{
    TreeNode *node = m_state->selected();
    // Leaves the previous node's content in place; JsonTree covers it with a hint when there is no
    // selection.
    if (!node)
        return;
    const JsonValue &value = *node->value;
    const QString path = JsonSearch::pathOf(*m_state->document(), node->position());
    m_path->setPath(path);
    m_copyPath->setCopyText(path);

    const TypeInfo type = typeOf(value);
    m_typeIcon->setText(QString(QChar(type.glyph)));
    // The size is appended to the type name, as in "Object · 1 key" or "Array · 10,000 items".
    // Strings count UTF-16 units, so an emoji outside the basic plane counts as two.
    QString typeText = type.name;
    const qsizetype count = value.childCount();
    if (value.isObject())
        typeText +=
            QStringLiteral(" · %1 %2")
                .arg(groupedCount(count), count == 1 ? QStringLiteral("key") : QStringLiteral("keys"));
    else if (value.isArray())
        typeText +=
            QStringLiteral(" · %1 %2")
                .arg(groupedCount(count), count == 1 ? QStringLiteral("item") : QStringLiteral("items"));
    else if (value.isString())
        typeText += QStringLiteral(" · %1 chars").arg(groupedCount(value.asString()->value().size()));
    m_type->setText(typeText);

    const JsonMatch *match = m_state->matchOf(node);
    m_badge->setVisible(match != nullptr);
    if (match)
        m_badge->setText(QStringLiteral("Match in ") + matchPlace(*match));

    if (value.isContainer()) {
        m_copyValue->hide();
        m_copyJson->show();
        // Written when copied, not on every selection: a container may be the whole document.
        m_copyJson->setTextSource(
            [document = m_state->document(), node = &value]() -> std::optional<QString> {
                // Only `node` is read here, but it is a bare pointer into the document, which is
                // why the document pointer is captured beside it.
                return JsonTools::serialize(*node, QStringLiteral("  "));
            });
        // Must come before setNode: the list paints nothing while the node's children array is
        // unset.
        m_state->childrenOf(*node);
        m_children->setNode(node, int(count));
        m_body->setCurrentWidget(m_children);
    } else {
        // What is copied differs from what is shown. A string is copied whole, without quotes and
        // with its real line feeds, while the field below shows it quoted, with ↵ for line feeds
        // and cut at 100,000 characters. Numbers, booleans and null are copied as their preview
        // text.
        QString copy;
        if (value.isString())
            copy = value.asString()->toString();
        else
            copy = previewText(value, Palette::current()).text;
        m_copyJson->hide();
        m_copyValue->show();
        m_copyValue->setTextSource([copy]() -> std::optional<QString> { return copy; });
        // Replaced, never edited: no undo history keeps old values alive.
        m_value->controller()->document()->setText(previewText(value, Palette::current(), 100000).text,
                                                   false);
        // Resets the selection, which would otherwise refer to positions in the previous value.
        m_value->setSelection(0, 0);
        m_body->setCurrentWidget(m_value);
    }
}

} // namespace dexaro
