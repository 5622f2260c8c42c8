#pragma once

#include <QFont>

class QWidget;

namespace dexaro {

// The monospaced code font: 13 px, or the app's font size when it differs.
QFont codeFont(const QWidget *context);
// The code font at a fixed pixel size (value fields use 13 whatever the setting).
QFont codeFont(double pixelSize);

} // namespace dexaro
