#pragma once

#include <QAbstractButton>

namespace dexaro {

// A page's main action, such as "Generate": 28 high, filled with the
// accent colour.
class AccentButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit AccentButton(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dexaro
