/*
 * Draws each saved input as a two-line row with a delete icon and turns clicks and keys into load
 * or delete requests. The delegate paints from the model's name and subtitle, and both painting
 * and hit testing take the icon's place from deleteBox(), so what is seen and what is clicked
 * agree. The view changes no entry itself; it emits the row's number in the filtered model, which
 * the receiver must resolve before the model is next reset.
 */
#include "ui/saved_inputs_view/SavedInputList.h"

#include "app/theme/FocusRing.h"
#include "app/theme/Palette.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/saved_inputs_view/SavedInputListModel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace dexaro {
namespace {

constexpr char16_t deleteGlyph = 0xE92E;

class EntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The same height for every row, as setUniformItemSizes(true) requires.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), SavedInputList::rowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Palette &palette = Palette::current();
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // One pixel off the top and bottom leaves a gap of two between the highlights of
        // neighbouring rows.
        const QRect row = option.rect.adjusted(0, 1, 0, -1);
        const bool hovered = option.state & QStyle::State_MouseOver;
        // Selection is switched off, so the current index marks the keyboard's place, and it is
        // shown only while the list has focus.
        const bool current = view && view->currentIndex() == index && view->hasFocus();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (hovered || current) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.subtle);
            painter->drawRoundedRect(QRectF(row), 8, 8);
        }
        if (current)
            focusring::paint(*painter, QRectF(row), 8);

        const QRect icon = SavedInputList::deleteBox(option.rect);
        // Keeps the texts clear of the icon. In a row 400 wide starting at 0, right() is 399 and
        // the icon box starts at 366, so the right edge moves in by 399 - 366 + 8 = 41 and the
        // texts run from 12 to 358. Longer ones are elided to that width.
        const QRect texts = row.adjusted(12, 8, -(option.rect.right() - icon.left() + 8), -8);
        QFont nameFont = option.font;
        nameFont.setPixelSize(14);
        nameFont.setWeight(QFont::Medium);
        const QFontMetrics nameMetrics(nameFont);
        painter->setFont(nameFont);
        painter->setPen(palette.text);
        const QString name = index.data(Qt::DisplayRole).toString();
        painter->drawText(QRect(texts.left(), texts.top(), texts.width(), nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(name, Qt::ElideRight, texts.width()));
        const QFont subtitleFont = codeFont(12.0);
        const QFontMetrics subtitleMetrics(subtitleFont);
        painter->setFont(subtitleFont);
        painter->setPen(palette.muted);
        const QString subtitle = index.data(SavedInputListModel::subtitleRole).toString();
        painter->drawText(QRect(texts.left(), texts.top() + nameMetrics.height() + 2, texts.width(),
                                subtitleMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          subtitleMetrics.elidedText(subtitle, Qt::ElideRight, texts.width()));

        // The option tells that the pointer is over the row but not where, so its position is
        // looked up at paint time. viewportEvent() requests the repaints that keep this current.
        const bool iconHovered =
            view && hovered && icon.contains(view->viewport()->mapFromGlobal(QCursor::pos()));
        if (iconHovered) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(palette.subtle);
            painter->drawRoundedRect(QRectF(icon), 8, 8);
        }
        painter->setFont(kitstyle::iconFont(18));
        painter->setPen(palette.text);
        painter->drawText(icon, Qt::AlignCenter, QString(QChar(deleteGlyph)));
        painter->restore();
    }
};

} // namespace

SavedInputList::SavedInputList(SavedInputListModel *model, QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("savedInputList"));
    setModel(model);
    setItemDelegate(new EntryDelegate(this));
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Needed to get MouseMove without a pressed button, on which the icon's highlight depends.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(false);
    // The delegate reads the palette while painting, so a repaint is enough to recolour the rows.
    kitstyle::followTheme(this, [this] {
        kitstyle::styleScrollBars(this);
        viewport()->update();
    });
}

QRect SavedInputList::deleteBox(const QRect &row)
{
    // right() is the last pixel inside the row, hence the + 1. For a row at 0, 0 of 400 by 54 the
    // box is 366, 13, 28, 28: it ends at 393, six pixels short of the edge, with 13 free above and
    // below.
    return {row.right() - 6 - 28 + 1, row.center().y() - 14 + 1, 28, 28};
}

void SavedInputList::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // The index is not used after the signal, as a receiver may reset the model. Returning here
    // also skips the base class, so its clicked() is not emitted for these releases.
    if (event->button() == Qt::LeftButton && index.isValid()) {
        if (deleteBox(visualRect(index)).contains(at))
            emit deleteRequested(index.row());
        else
            emit loadRequested(index.row());
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void SavedInputList::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // The keypad's Enter carries KeypadModifier, so that one is let through. With Ctrl, Shift or
    // Alt the key goes to the base class, so Ctrl+Delete deletes nothing.
    if (current.isValid() && !(event->modifiers() & ~Qt::KeypadModifier)) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit loadRequested(current.row());
            return;
        case Qt::Key_Delete:
            emit deleteRequested(current.row());
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

bool SavedInputList::viewportEvent(QEvent *event)
{
    // Only the icon has a tooltip. Anywhere else a tooltip still showing is hidden, and the event
    // ends here either way.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && deleteBox(visualRect(index)).contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Delete"), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    // Moving between text and icon stays within one row, so a repaint is requested on each move.
    // The event still goes on to the base class.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave)
        viewport()->update();
    return QListView::viewportEvent(event);
}

void SavedInputList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // Gives the keys a row to act on. A model reset clears the current index, so this also applies
    // after a new search.
    if (!currentIndex().isValid() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
}

} // namespace dexaro
