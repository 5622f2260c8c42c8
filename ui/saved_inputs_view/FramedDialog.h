#pragma once

#include <QDialog>

namespace dexaro {

// The one frame of the app's dialogs: a borderless window of its own, filled
// opaquely with the popup colour and edged with the glass border, its
// corners rounded by a window mask. No part of it relies on translucency, so
// it looks the same with or without a compositor (without one, transparent
// pixels of a window turn black). It fades in over 100 ms, opens centred on
// its parent window and moves when its background is dragged.
class FramedDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int cornerRadius = 14;

    explicit FramedDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Paints the surface; subclasses that paint more call this first.
    void paintSurface(QPainter &painter);
};

} // namespace dexaro
