#pragma once

#include <QColor>
#include <QString>

namespace dexaro {

struct Palette;

// The preview's style sheet for a body font size in pixels, in the colours
// of `palette`: headings, code, framed quotes and alerts, tables, task boxes.
// The opaque colour under the preview, which the style sheet blends onto.
QColor markdownSurface(const Palette &palette);

QString markdownStyleSheet(const Palette &palette, double bodySize, const QString &codeFamily);

} // namespace dexaro
