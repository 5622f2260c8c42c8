/*
 * Paints and steers a list of regex matches. For each row, MatchDelegate reads the model's roles,
 * reserves the height in sizeHint() and draws the match line, its position and the group lines in
 * paint(), so the two must agree on the geometry. MatchList installs that delegate and turns a
 * click or Enter into matchChosen with the row number. Copying, from the keyboard or the context
 * menu, goes through the current index.
 */
#include "ui/regex_view/MatchList.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/kit/files/PlatformServices.h"
#include "ui/regex_view/MatchListModel.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

namespace dexaro {
namespace {

constexpr int padding = 8;
constexpr int groupGap = 2;
constexpr int chipPadding = 5;

// Line breaks and tabs inside a match would break the one-line layout.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QChar(0x21B5));
    // Dropped rather than marked, so a CRLF pair shows one arrow, not two.
    text.replace(QLatin1Char('\r'), QString());
    text.replace(QLatin1Char('\t'), QChar(0x2192));
    return text;
}

class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QWidget *view = option.widget;
        const int groups = int(index.data(MatchListModel::GroupsRole).toStringList().size());
        // Must add up to what paint() uses: with two groups, 8 above, the code line, two small
        // lines each with a gap of 2 before it, and 8 below. Change one side alone and rows clip
        // or leave holes.
        const int height = padding * 2 + QFontMetrics(codeFont(view)).height() +
                           groups * (QFontMetrics(kitstyle::smallBody(view)).height() + groupGap);
        return {option.rect.width(), height};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Palette &colours = Palette::current();
        const QWidget *view = option.widget;
        // The view hands the same painter to the next row, so pen, font and render hints must be
        // put back at the end.
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, kitstyle::withAlpha(colours.selection, 0.6));
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, kitstyle::withAlpha(colours.subtle, 0.5));

        QRect line = option.rect.adjusted(padding + 4, padding, -padding - 4, 0);
        const QFont small = kitstyle::smallBody(view);
        const QFontMetrics smallMetrics(small);
        const QFont code = codeFont(view);
        const QFontMetrics codeMetrics(code);
        line.setHeight(codeMetrics.height());

        // Where the match starts, at the right of its first line.
        const QString position = index.data(MatchListModel::PositionRole).toString();
        const int positionWidth = smallMetrics.horizontalAdvance(position);
        painter->setFont(small);
        painter->setPen(colours.muted);
        painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, position);

        painter->setFont(code);
        painter->setPen(index.data(MatchListModel::IsEmptyMatchRole).toBool() ? colours.muted : colours.text);
        // Leaves 12 pixels free before the position text, so a long match is elided instead of
        // running into it.
        const QRect matchRect = line.adjusted(0, 0, -(positionWidth + 12), 0);
        painter->drawText(
            matchRect, Qt::AlignLeft | Qt::AlignVCenter,
            codeMetrics.elidedText(oneLine(index.data().toString()), Qt::ElideRight, matchRect.width()));

        // Each group behind a chip in its own tint, as in the test text.
        const QStringList labels = index.data(MatchListModel::GroupLabelsRole).toStringList();
        const QStringList texts = index.data(MatchListModel::GroupTextsRole).toStringList();
        const auto &tints = colours.groupTints;
        painter->setFont(small);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            // Move first, then set the height: the first step has to clear the code line's height,
            // later steps that of a small line.
            line.translate(0, line.height() + groupGap);
            line.setHeight(smallMetrics.height());
            const int labelWidth = smallMetrics.horizontalAdvance(labels.at(i));
            const QRectF chip(line.left(), line.top(), labelWidth + 2 * chipPadding, line.height());
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            // Index 0 is group 1, as with the token.group - 1 in patternFormats(), so a group has
            // one tint in both places; the remainder starts the tints over when there are more
            // groups.
            painter->setBrush(tints[size_t(i) % tints.size()]);
            painter->drawRoundedRect(chip, 4, 4);
            painter->setPen(colours.text);
            painter->drawText(chip, Qt::AlignCenter, labels.at(i));
            const QRect textRect = line.adjusted(int(chip.width()) + 6, 0, 0, 0);
            painter->setPen(colours.muted);
            painter->drawText(
                textRect, Qt::AlignLeft | Qt::AlignVCenter,
                smallMetrics.elidedText(oneLine(texts.value(i)), Qt::ElideRight, textRect.width()));
        }

        // The current entry shows the keyboard focus, as lists elsewhere do.
        if ((option.state & QStyle::State_HasFocus) && focusring::shown(view)) {
            painter->setRenderHint(QPainter::Antialiasing);
            focusring::paint(*painter, QRectF(option.rect).adjusted(1, 1, -1, -1), 6);
        }

        // No divider under the last row: with 3 rows, rows 0 and 1 draw one.
        if (index.row() + 1 < index.model()->rowCount()) {
            painter->setPen(colours.border);
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }
};

} // namespace

MatchList::MatchList(MatchListModel *model, QWidget *parent)
    : QListView(parent)
{
    setModel(model);
    // The view doesn't take ownership of a delegate, so the parent is what deletes it.
    setItemDelegate(new MatchDelegate(this));
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit matchChosen(index.row());
    });
    kitstyle::followTheme(this, [this] {
        setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        kitstyle::styleScrollBars(this);
        // paint() reads Palette::current() as it runs, so a repaint is enough to pick up new
        // colours.
        viewport()->update();
    });
}

void MatchList::copyCurrent()
{
    // MatchTextRole, not the display text: an empty match copies as empty text instead of "(empty
    // match)", and line breaks stay as they were.
    const QModelIndex current = currentIndex();
    if (current.isValid())
        PlatformServices::instance().setClipboardText(current.data(MatchListModel::MatchTextRole).toString());
}

void MatchList::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyCurrent();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit matchChosen(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

void MatchList::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // copyCurrent() works on the current index, so the row under the pointer has to become current
    // before the menu opens.
    setCurrentIndex(index);
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy match"), this, &MatchList::copyCurrent);
    menu.exec(event->globalPos());
}

} // namespace dexaro
