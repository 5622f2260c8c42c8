#pragma once

#include "ui/regex_view/SyntaxEntries.h"

#include <QTreeWidget>

namespace dexaro {

// The syntax cheat sheet: every token by subject with its meaning. A click
// or Enter on a token chooses it; the arrow keys move between tokens. Its
// open state outlives the page for the rest of the session.
class SyntaxSheet : public QTreeWidget
{
    Q_OBJECT
public:
    explicit SyntaxSheet(QWidget *parent = nullptr);

    // Open when the last sheet of this session was left open.
    static bool openInSession();
    static void setOpenInSession(bool open);

    // The row of `token`, for tests and for keyboard users' bookmarks.
    QTreeWidgetItem *itemFor(const QString &token) const;

signals:
    void entryChosen(const SyntaxEntry &entry);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void choose(QTreeWidgetItem *item);
    void restyle();
};

} // namespace dexaro
