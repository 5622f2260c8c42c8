/*
 * Watches a widget's drag events, accepts drags that carry URLs and emits the local paths on a
 * drop. The hover state follows enter, leave and drop, and hoverChanged fires only when it flips.
 * The target is also the QObject parent, so this object is deleted with its widget.
 */
#include "ui/kit/files/FileDropTarget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace dexaro {

FileDropTarget::FileDropTarget(QWidget *target)
    : QObject(target)
    , m_target(target)
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

void FileDropTarget::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit hoverChanged(hovered);
}

bool FileDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        // Returning false leaves a drag without URLs to the widget's own handling.
        if (!drag->mimeData()->hasUrls())
            return false;
        drag->acceptProposedAction();
        setHovered(true);
        return true;
    }
    case QEvent::DragMove:
        static_cast<QDragMoveEvent *>(event)->acceptProposedAction();
        return true;
    case QEvent::DragLeave:
        setHovered(false);
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QStringList paths;
        for (const QUrl &url : drop->mimeData()->urls()) {
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        drop->acceptProposedAction();
        // Qt sends no DragLeave after a drop, so the hover state has to end here, before listeners
        // receive the paths.
        setHovered(false);
        emit dropped(paths);
        return true;
    }
    default:
        return false;
    }
}

} // namespace dexaro
