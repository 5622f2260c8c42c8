#pragma once

#include <QWidget>

namespace dexaro {

// A child inside a thin outline with rounded corners and optional padding.
class OutlinedBox : public QWidget
{
    Q_OBJECT
public:
    explicit OutlinedBox(QWidget *child = nullptr, int radius = 8, int padding = 0,
                         QWidget *parent = nullptr);

    void setChild(QWidget *child);
    // Fills the rounded shape with the field colour.
    void setFilled(bool filled);
    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child = nullptr;
    int m_radius;
    bool m_filled = false;
};

} // namespace dexaro
