/*
 * Finds the widget of a page that can open files and passes it the path, looking the slot up by
 * name so that no widget class needs to be known here.
 */
#include "ui/engine/LaunchFile.h"

#include <QMetaObject>
#include <QQueue>
#include <QWidget>

namespace dexaro {

namespace {

QWidget *nearestFileInput(QWidget *page)
{
    // Breadth first, so a page's main input wins over one nested deeper.
    QQueue<QWidget *> queue;
    queue.enqueue(page);
    while (!queue.isEmpty()) {
        QWidget *widget = queue.dequeue();
        if (widget->metaObject()->indexOfMethod("openPath(QString)") >= 0)
            return widget;
        for (QObject *child : widget->children())
            if (child->isWidgetType())
                queue.enqueue(static_cast<QWidget *>(child));
    }
    return nullptr;
}

} // namespace

bool openLaunchFile(QWidget *page, const QString &path)
{
    QWidget *input = page ? nearestFileInput(page) : nullptr;
    // True means the slot was invoked, not that the file could be read.
    return input && QMetaObject::invokeMethod(input, "openPath", Q_ARG(QString, path));
}

} // namespace dexaro
