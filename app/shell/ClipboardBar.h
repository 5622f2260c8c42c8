#pragma once

#include "app/tools/Tool.h"

#include <QWidget>

class QLabel;
class QHBoxLayout;
class QToolButton;

namespace dexaro {

// The slim bar at the top of the sidebar that offers the tools for what
// the clipboard holds: "Clipboard looks like a JWT → Open in JWT Decoder".
class ClipboardBar : public QWidget
{
    Q_OBJECT
public:
    explicit ClipboardBar(QWidget *parent = nullptr);

    // Shows the offer, or hides the bar when `tools` is empty.
    void offer(const QString &description, const QList<Tool> &tools);
    void clear();
    QList<Tool> offeredTools() const { return m_tools; }

signals:
    void openRequested(dexaro::Tool tool);
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message;
    QWidget *m_buttons;
    QHBoxLayout *m_buttonRow;
    QToolButton *m_close;
    QList<Tool> m_tools;
};

} // namespace dexaro
