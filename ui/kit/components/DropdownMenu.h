#pragma once

#include <QWidget>

namespace dexaro {

class Dropdown;

// The pop-up list of a Dropdown: exactly as wide as the control, 4 below it.
class DropdownMenu : public QWidget
{
    Q_OBJECT
public:
    explicit DropdownMenu(Dropdown *owner);

    void popup();
    int hoveredIndex() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int indexAt(const QPoint &pos) const;
    QRect entryRect(int index) const;

    Dropdown *m_owner;
    int m_hovered = -1;
};

} // namespace dexaro
