#pragma once

#include <QString>

class QWidget;

namespace dexaro {

// Loads a file named on the command line into a tool page, the way the page
// opens files itself: the first widget of the page (nearest first) with an
// `openPath(QString)` slot receives it (the input pane of text tools, the
// image zone of image tools), and that widget reports read failures on the
// page. Returns false when the page has no such widget.
bool openLaunchFile(QWidget *page, const QString &path);

} // namespace dexaro
