/*
 * Builds the editor's monospaced QFont from a family fallback list, at a given pixel size or the
 * one in a widget's settings.
 */
#include "ui/kit/editor/CodeStyle.h"

#include "app/settings/AppSettings.h"

#include <QStringList>

#include <cmath>

namespace dexaro {

QFont codeFont(double pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("monospace"), QStringLiteral("Menlo"), QStringLiteral("SF Mono"),
                      QStringLiteral("Consolas"), QStringLiteral("Roboto Mono"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // QFont rejects pixel sizes below 1, so the rounded value is clamped: 0.2 gives 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

QFont codeFont(const QWidget *context)
{
    return codeFont(AppSettings::of(context).fontSize());
}

} // namespace dexaro
