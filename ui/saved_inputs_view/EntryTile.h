#pragma once

#include "app/saved_inputs/SavedInput.h"

#include <QWidget>

namespace dexaro {

class ElidedLabel;
class KitButton;

// One saved input in the load list: its name over a line with the saved
// time, the size and the preview; a delete button at the right. Clicking
// the row asks to load it.
class EntryTile : public QWidget
{
    Q_OBJECT
public:
    explicit EntryTile(const SavedInput &entry, QWidget *parent = nullptr);

    const SavedInput &entry() const { return m_entry; }
    QString subtitle() const;
    KitButton *deleteButton() const { return m_delete; }

    // "d MMM y, HH:mm" in local time, then the size and the preview, joined by " · ".
    static QString subtitleOf(const SavedInput &entry);

signals:
    void loadRequested(const dexaro::SavedInput &entry);
    void deleteRequested(const dexaro::SavedInput &entry);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SavedInput m_entry;
    ElidedLabel *m_subtitle;
    KitButton *m_delete;
};

} // namespace dexaro
