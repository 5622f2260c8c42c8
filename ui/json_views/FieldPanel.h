#pragma once

#include <QWidget>

namespace dexaro {

// A rounded panel filled like the editors (the palette's field colour with
// a border), holding one child that fills it.
class FieldPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int radius = 8;

    explicit FieldPanel(QWidget *child, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dexaro
