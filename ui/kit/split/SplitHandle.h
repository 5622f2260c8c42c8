/*
 * Declares a handle widget that overrides its own paint, hover and mouse events and keeps hover,
 * drag and animation state next to a pointer to the AdaptiveSplit it was built for.
 */
#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace dexaro {

// Enough here, since this header only uses pointers to it.
class AdaptiveSplit;

// The 16-pixel strip between side-by-side panes with its grip bar.
class SplitHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int animationMs = 120;

    explicit SplitHandle(AdaptiveSplit *split);

    bool isHovered() const { return m_hovered; }
    bool isDragging() const { return m_dragging; }
    // 0 idle look, 1 active look; animated between the two.
    double activeness() const { return m_activeness; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void animateTo(bool active);

    AdaptiveSplit *m_split;
    // Held by value, so it is destroyed with the handle and can't tick on after it.
    QVariantAnimation m_animation;
    double m_activeness = 0;
    double m_lastX = 0;
    bool m_hovered = false;
    bool m_dragging = false;
};

} // namespace dexaro
