#include "ui/regex_view/MatchList.h"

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

// Line breaks and tabs inside a match would break the one-line layout.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QChar(0x21B5));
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
        const int height = padding * 2 + QFontMetrics(codeFont(view)).height() +
                           groups * (QFontMetrics(kitstyle::smallBody(view)).height() + groupGap);
        return {option.rect.width(), height};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Palette &colours = Palette::current();
        const QWidget *view = option.widget;
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, kitstyle::withAlpha(colours.selection, 0.6));
        else if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, kitstyle::withAlpha(colours.subtle, 0.5));

        QRect line = option.rect.adjusted(padding + 4, padding, -padding - 4, 0);
        const QFont code = codeFont(view);
        painter->setFont(code);
        painter->setPen(index.data(MatchListModel::IsEmptyMatchRole).toBool() ? colours.muted : colours.text);
        const QFontMetrics codeMetrics(code);
        line.setHeight(codeMetrics.height());
        painter->drawText(
            line, Qt::AlignLeft | Qt::AlignVCenter,
            codeMetrics.elidedText(oneLine(index.data().toString()), Qt::ElideRight, line.width()));

        const QFont small = kitstyle::smallBody(view);
        const QFontMetrics smallMetrics(small);
        painter->setFont(small);
        painter->setPen(colours.muted);
        for (const QString &group : index.data(MatchListModel::GroupsRole).toStringList()) {
            line.translate(0, line.height() + groupGap);
            line.setHeight(smallMetrics.height());
            painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                              smallMetrics.elidedText(oneLine(group), Qt::ElideRight, line.width()));
        }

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
    kitstyle::followTheme(this, [this] {
        setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        viewport()->update();
    });
}

void MatchList::copyCurrent()
{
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
    QListView::keyPressEvent(event);
}

void MatchList::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    QMenu menu(this);
    menu.addAction(QStringLiteral("Copy match"), this, &MatchList::copyCurrent);
    menu.exec(event->globalPos());
}

} // namespace dexaro
