#pragma once

#include <QListView>

namespace dexaro {

class MatchListModel;

// The list of matches: each entry the match in the code font and one
// smaller line per group, separated by dividers. Rows are laid out in
// batches and painted only while visible, so 5000 entries cost little.
// Ctrl+C (or the context menu) copies the current match; a click or Enter
// chooses it.
class MatchList : public QListView
{
    Q_OBJECT
public:
    explicit MatchList(MatchListModel *model, QWidget *parent = nullptr);

    void copyCurrent();

signals:
    void matchChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

} // namespace dexaro
