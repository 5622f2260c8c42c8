#pragma once

#include <QAbstractButton>

namespace dexaro {

// A rounded, outlined chip that applies a preset when clicked.
class PresetChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PresetChip(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dexaro
