#pragma once

#include <QAbstractButton>

namespace dexaro {

// The page's main action: a 28-high button filled with the accent colour.
class FilledButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FilledButton(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dexaro
