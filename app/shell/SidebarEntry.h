#pragma once

#include <QAbstractButton>

namespace dexaro {

// One row of the sidebar: an icon glyph and a one-line label, drawn on the
// palette's selection colour when selected.
class SidebarEntry : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarEntry(QChar glyph, const QString &label, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int height = 34;
    static constexpr int glyphSize = 18;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QChar m_glyph;
    bool m_selected = false;
};

} // namespace dexaro
