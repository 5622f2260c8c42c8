#pragma once

#include "ui/saved_inputs_view/FramedDialog.h"

class QHBoxLayout;
class QVBoxLayout;

namespace dexaro {

class ElidedLabel;
class SmallSpinner;

// The common layout of the app's small dialogs inside the shared frame: at
// most `maxSize`, a one-line title, the body, and a bottom row with a busy
// spinner at the left and the action buttons at the right.
class DialogFrame : public FramedDialog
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
    // Grows the dialog, within its largest size, until wrapped texts fit.
    void growToFit();

private:
    QSize m_maxSize;
    ElidedLabel *m_title;
    QVBoxLayout *m_body;
    QHBoxLayout *m_actions;
    SmallSpinner *m_spinner;
};

} // namespace dexaro
