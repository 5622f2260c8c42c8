#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace dexaro {

// Turns a widget into a target for dropped files. It reports when files are
// dragged in and out and, on a drop, the local paths of the dropped files
// (possibly none).
class FileDropTarget : public QObject
{
    Q_OBJECT
public:
    explicit FileDropTarget(QWidget *target);

    bool isHovered() const { return m_hovered; }

signals:
    void hoverChanged(bool hovered);
    void dropped(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHovered(bool hovered);

    QWidget *m_target;
    bool m_hovered = false;
};

} // namespace dexaro
