#pragma once

class QWidget;

namespace dexaro {

// Keeps a wrapping control bar as tall as its rows need at its current
// width: the enclosing column otherwise gives it only its one-row height
// and clips the controls that wrapped.
void keepWrappedRowsVisible(QWidget *bar);

} // namespace dexaro
