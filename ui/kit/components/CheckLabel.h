#pragma once

#include <QAbstractButton>

namespace dexaro {

// A checkbox followed by its label; a click anywhere on it toggles it.
class CheckLabel : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CheckLabel(const QString &label, bool checked = false, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dexaro
