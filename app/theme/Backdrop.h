#pragma once

#include <QWidget>

class QPainter;

namespace dexaro {

struct Palette;

// The window background behind the shell: the window colour with three soft
// coloured glows, or the plain colour with solid surfaces.
class Backdrop : public QWidget
{
    Q_OBJECT
public:
    explicit Backdrop(QWidget *parent = nullptr);

    // Paints the backdrop of a box of `size` (its own coordinates) so panes can
    // blur exactly what lies behind them.
    static void paint(QPainter &painter, QSizeF size, const Palette &palette, bool dark, bool solid);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void followSettings();
};

} // namespace dexaro
