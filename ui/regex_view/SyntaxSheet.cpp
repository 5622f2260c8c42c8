/*
 * Shows the syntax sections as a two-column tree, with a heading row for each section and its
 * tokens below. Each token row carries a number that points into one flattened list of entries. A
 * click, Enter or Space turns the current row back into its entry and emits it; inserting the
 * token or switching the flag is left to the receiver. Fonts and colours are applied once the rows
 * exist and again on a theme change. The open state is only stored here for the owner of the
 * sheet, and the sheet itself doesn't act on it.
 */
#include "ui/regex_view/SyntaxSheet.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace dexaro {
namespace {

// Set on column 0 of the token rows only; headings carry no number.
constexpr int entryRole = Qt::UserRole + 1; // index into the flattened entries

// Shared by all sheets in the process, so the last call to the setter wins. It starts as closed in
// each run.
bool s_openInSession = false;

// One ring around the whole row (drawn by the sheet) instead of the style's
// frame around a single cell.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option arrives const, so the focus bit is cleared on a copy.
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

// Flattens the sections once, in the same order in which the constructor numbers the rows; the two
// must stay in step. The first section has ten entries, numbered 0 to 9, so ^ at the start of the
// anchors is number 10.
QList<SyntaxEntry> &allEntries()
{
    static QList<SyntaxEntry> entries = [] {
        QList<SyntaxEntry> flat;
        for (const SyntaxSection &section : syntaxSections())
            flat.append(section.entries);
        return flat;
    }();
    return entries;
}

} // namespace

SyntaxSheet::SyntaxSheet(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("syntaxSheet"));
    setAccessibleName(QStringLiteral("Syntax cheat sheet"));
    setColumnCount(2);
    // The view doesn't take ownership of a delegate, so the parent is what gets it deleted.
    setItemDelegate(new RowDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // This stops the user from folding a section, while expandAll below still works because it is
    // a call from code.
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    // A click leaves the focus (and the selection) in the pattern field.
    setFocusPolicy(Qt::TabFocus);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);

    int index = 0;
    for (const SyntaxSection &section : syntaxSections()) {
        auto *heading = new QTreeWidgetItem(this, {section.title});
        // Enabled without being selectable: the heading isn't greyed out, yet it can't take the
        // selection.
        heading->setFlags(Qt::ItemIsEnabled);
        // Spanning works only for an item that is already in a tree, which the constructor with
        // `this` as parent has seen to.
        heading->setFirstColumnSpanned(true);
        for (const SyntaxEntry &entry : section.entries) {
            auto *item = new QTreeWidgetItem(heading, {entry.token, entry.meaning});
            // The counter runs on across the sections and skips the headings, which makes it an
            // index into allEntries.
            item->setData(0, entryRole, index++);
            item->setToolTip(0, entry.flag.isNull() ? QStringLiteral("Insert %1").arg(entry.token)
                                                    : QStringLiteral("Switch the %1 flag").arg(entry.token));
            item->setToolTip(1, entry.meaning);
        }
    }
    // Items start out collapsed and the user can't open them, so without this call only the
    // headings would show.
    expandAll();
    // Has to come after the rows are built, because it styles the items it finds in the tree.
    restyle();
    kitstyle::followTheme(this, [this] { restyle(); });
    // The signal is emitted for headings too; choose drops those.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { choose(item); });
}

bool SyntaxSheet::openInSession()
{
    return s_openInSession;
}

void SyntaxSheet::setOpenInSession(bool open)
{
    s_openInSession = open;
}

// Walks all rows in order and compares the whole token text, case included. Headings are passed
// over because they have no parent, so looking for a section title gives null, as does an unknown
// token.
QTreeWidgetItem *SyntaxSheet::itemFor(const QString &token) const
{
    for (QTreeWidgetItemIterator it(const_cast<SyntaxSheet *>(this)); *it; ++it) {
        if ((*it)->parent() && (*it)->text(0) == token)
            return *it;
    }
    return nullptr;
}

void SyntaxSheet::choose(QTreeWidgetItem *item)
{
    // The test for a parent must come before the number is read: a heading has no number, and
    // toInt would turn the missing value into 0, the first token. The null test covers a key press
    // with no current row.
    if (!item || !item->parent())
        return;
    const int index = item->data(0, entryRole).toInt();
    if (index >= 0 && index < allEntries().size())
        emit entryChosen(allEntries().at(index));
}

void SyntaxSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        choose(currentItem());
        // Returning without the base call leaves the event accepted, so neither the tree's own
        // handling of these keys nor the parent widget sees it.
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void SyntaxSheet::focusInEvent(QFocusEvent *event)
{
    QTreeWidget::focusInEvent(event);
    // Arriving by keyboard, start on the first token rather than nowhere.
    if (!currentItem() || !currentItem()->parent()) {
        // Child 0 of the first heading is the first token. A token that is already current is
        // kept, so coming back with Tab goes on where the user left.
        if (QTreeWidgetItem *first = topLevelItemCount() ? topLevelItem(0)->child(0) : nullptr)
            setCurrentItem(first);
    }
}

void SyntaxSheet::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // Drawn after the base call so that the cells don't cover the ring. The painter goes on to the
    // next row, hence the save and restore around the changed render hint.
    if (index == currentIndex() && focusring::shown(this)) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        focusring::paint(*painter, QRectF(option.rect.adjusted(1, 0, -1, 0)), 4);
        painter->restore();
    }
}

void SyntaxSheet::restyle()
{
    const Palette &p = Palette::current();
    // %1 stands twice in the text, and arg fills both places with the text colour.
    setStyleSheet(QStringLiteral("QTreeWidget { background: transparent; color: %1; }"
                                 "QTreeWidget::item { padding: 2px 6px; border: none; }"
                                 "QTreeWidget::item:hover { background: %2; }"
                                 "QTreeWidget::item:selected { background: %3; color: %1; }")
                      .arg(kitstyle::css(p.text), kitstyle::css(kitstyle::withAlpha(p.subtle, 0.8)),
                           kitstyle::css(p.selection)));
    kitstyle::styleScrollBars(this);
    QFont code = codeFont(12.0);
    QFont heading = font();
    heading.setBold(true);
    // Fonts and foreground colours are stored in the items themselves, so a new palette reaches
    // the rows only through this walk. The code font goes to the token column alone; the meaning
    // keeps the widget's font.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *section = topLevelItem(i);
        section->setFont(0, heading);
        section->setForeground(0, p.muted);
        for (int j = 0; j < section->childCount(); ++j) {
            section->child(j)->setFont(0, code);
            section->child(j)->setForeground(0, p.syntaxString);
            section->child(j)->setForeground(1, p.text);
        }
    }
    viewport()->update();
}

} // namespace dexaro
