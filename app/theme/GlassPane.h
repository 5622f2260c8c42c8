#pragma once

#include <QImage>
#include <QWidget>

namespace dexaro {

// A translucent rounded panel: frosted glass over the blurred backdrop, or an
// opaque surface when solidSurfaces() holds. Children sit inside the margin.
class GlassPane : public QWidget
{
    Q_OBJECT
public:
    explicit GlassPane(QWidget *parent = nullptr, int radius = 12, int margin = 0);

    int radius() const { return m_radius; }
    int margin() const { return m_margin; }

    // The fill and border the pane draws right now (for the current theme and surfaces).
    QColor borderColor() const;
    bool isFrosted() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QImage blurredBackdrop(const QRect &paneRect);
    void followSettings();

    int m_radius;
    int m_margin;
    QImage m_blurCache;
    QString m_blurKey;
};

} // namespace dexaro
