#pragma once

#include "app/shell/PaletteCommand.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace dexaro {

// The ranked commands as a list for the view.
class PaletteListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { detailRole = Qt::UserRole + 1, glyphRole, positionsRole, idRole };

    using QAbstractListModel::QAbstractListModel;

    void setCommands(QList<PaletteCommand> commands);
    void setHits(QList<PaletteHit> hits);
    const QList<PaletteCommand> &commands() const { return m_commands; }
    const QList<PaletteHit> &hits() const { return m_hits; }
    const PaletteCommand *commandAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<PaletteCommand> m_commands;
    QList<PaletteHit> m_hits;
};

// Draws a row: the glyph, the title with its matched letters in bold, and
// the detail in the muted colour.
class PaletteDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace dexaro
