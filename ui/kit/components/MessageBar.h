#pragma once

#include <QTimer>
#include <QWidget>

namespace dexaro {

// The transient message bar at the bottom of a window: one per window,
// reused by every message; it follows the window's size.
class MessageBar : public QWidget
{
    Q_OBJECT
public:
    static MessageBar *of(QWidget *window);

    void showMessage(const QString &message, int milliseconds);
    QString message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MessageBar(QWidget *window);
    void place();

    QString m_message;
    QTimer m_timer;
};

} // namespace dexaro
