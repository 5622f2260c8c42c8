#pragma once

#include <QString>

namespace dexaro {

struct Palette;

// The preview's style sheet for a body font size in pixels, in the colours
// of `palette`: headings, code, framed quotes and alerts, tables, task boxes.
QString markdownStyleSheet(const Palette &palette, double bodySize, const QString &codeFamily);

} // namespace dexaro
