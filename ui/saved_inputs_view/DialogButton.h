#pragma once

#include <QAbstractButton>

namespace dexaro {

// A dialog's action button: filled with the accent colour for the main
// action, plain text otherwise. 32 high, rounded.
class DialogButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { main, plain };

    DialogButton(const QString &label, Kind kind, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};

} // namespace dexaro
