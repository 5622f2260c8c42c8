#pragma once

#include <QDialog>

class QHBoxLayout;
class QVBoxLayout;

namespace dexaro {

class ElidedLabel;
class SmallSpinner;

// The common frame of the app's small dialogs: a rounded popup surface at
// most `maxSize`, a one-line title, the body, and a bottom row with a busy
// spinner at the left and the action buttons at the right. It fades in over
// 100 ms and can be moved by dragging its background.
class DialogFrame : public QDialog
{
    Q_OBJECT
public:
    DialogFrame(const QString &title, QSize maxSize, QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    void addAction(QWidget *button);
    void setBusy(bool busy);
    bool isBusy() const;
    QString title() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize m_maxSize;
    ElidedLabel *m_title;
    QVBoxLayout *m_body;
    QHBoxLayout *m_actions;
    SmallSpinner *m_spinner;
};

} // namespace dexaro
