#pragma once

#include <QScrollArea>

namespace dexaro {

// Wraps a page's content in a frameless vertical scroll area through which
// the page surface shows.
QScrollArea *scrollPage(QWidget *content);

} // namespace dexaro
