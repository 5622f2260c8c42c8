#pragma once

#include <QListView>

namespace dexaro {

class SavedInputListModel;

// The load dialog's list: one row per saved input with its name over the
// subtitle and a delete icon at the right. Only the rows in view are drawn.
// A click on a row, or Enter, asks to load it; a click on its icon, or the
// Delete key, asks to delete it.
class SavedInputList : public QListView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 54;

    explicit SavedInputList(SavedInputListModel *model, QWidget *parent = nullptr);

    // The delete icon's box within a row's rectangle.
    static QRect deleteBox(const QRect &row);

signals:
    void loadRequested(int row);
    void deleteRequested(int row);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace dexaro
