#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace dexaro {

// A 16 by 16 spinning progress mark with a stroke of 2; it animates only
// while shown.
class SmallSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit SmallSpinner(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation m_rotation;
    double m_angle = 0;
};

} // namespace dexaro
