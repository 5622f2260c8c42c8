/*
 * Rejects image sizes that are empty or exceed the pixel budget, with a message fit for display.
 */
#include "core/image_tools/ImageBudget.h"

#include "core/errors/ToolException.h"

#include <QLocale>

namespace dexaro::image_budget {

void check(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        throw ToolException(QStringLiteral("This image has no pixels."));
    // Widened before multiplying: 100,000 × 100,000 would overflow an int. A size of exactly
    // maxPixels is accepted.
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    if (pixels <= maxPixels)
        return;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    throw ToolException(
        QStringLiteral("This image is too large: %1 × %2 pixels (the limit is %3 megapixels).")
            .arg(english.toString(size.width()), english.toString(size.height()))
            .arg(maxPixels / 1'000'000));
}

} // namespace dexaro::image_budget
