/*
 * Turns a window placement into compact JSON and back, and fits a restored rectangle to the
 * screens present now. decode rejects text without four numbers or with too small a size. fitted
 * picks a screen, shrinks the rectangle to its available area and then moves it inside.
 */
#include "app/main/WindowPlacement.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace dexaro::windowplacement {
namespace {

constexpr int minimumSide = 200;

qint64 overlap(const QRect &a, const QRect &b)
{
    // One factor is widened first, so that the product is computed in 64 bits.
    const QRect shared = a.intersected(b);
    return shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
}

// The result refers to one of the arguments, so it is valid only as long as they are.
const ScreenArea &screenFor(const WindowPlacement &placement, const QList<ScreenArea> &screens,
                            const ScreenArea &primary)
{
    for (const ScreenArea &screen : screens) {
        if (!placement.screen.isEmpty() && screen.name == placement.screen)
            return screen;
    }
    const ScreenArea *best = &primary;
    qint64 bestOverlap = 0;
    for (const ScreenArea &screen : screens) {
        const qint64 shared = overlap(screen.available, placement.geometry);
        // The strict comparison keeps the first of two equal overlaps, and keeps the primary
        // screen when nothing overlaps.
        if (shared > bestOverlap) {
            bestOverlap = shared;
            best = &screen;
        }
    }
    return *best;
}

} // namespace

QString encode(const WindowPlacement &placement)
{
    const QJsonObject object{{QStringLiteral("x"), placement.geometry.x()},
                             {QStringLiteral("y"), placement.geometry.y()},
                             {QStringLiteral("width"), placement.geometry.width()},
                             {QStringLiteral("height"), placement.geometry.height()},
                             {QStringLiteral("maximized"), placement.maximized},
                             {QStringLiteral("screen"), placement.screen}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<WindowPlacement> decode(const QString &text)
{
    // Text that is not a JSON object yields an empty object, which then fails the number check
    // below.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    const auto number = [&](const char *key) { return object.value(QLatin1String(key)); };
    for (const char *key : {"x", "y", "width", "height"}) {
        if (!number(key).isDouble())
            return std::nullopt;
    }
    WindowPlacement placement;
    // toInt() gives 0 for a number that is not whole, so a width of 300.5 becomes 0 and is
    // rejected below.
    placement.geometry =
        QRect(number("x").toInt(), number("y").toInt(), number("width").toInt(), number("height").toInt());
    if (placement.geometry.width() < minimumSide || placement.geometry.height() < minimumSide)
        return std::nullopt;
    placement.maximized = object.value(QStringLiteral("maximized")).toBool();
    placement.screen = object.value(QStringLiteral("screen")).toString();
    return placement;
}

QRect fitted(const WindowPlacement &placement, const QList<ScreenArea> &screens, const ScreenArea &primary)
{
    const QRect area = screenFor(placement, screens, primary).available;
    if (area.isEmpty())
        return placement.geometry;
    QRect result = placement.geometry;
    // Shrinking must come before the clamps: a window wider than the area would put their upper
    // bound below the lower one, which std::clamp does not allow.
    result.setWidth(std::min(result.width(), area.width()));
    result.setHeight(std::min(result.height(), area.height()));
    // A window left on another screen's coordinates keeps its offset within the screen when it fits.
    if (!area.contains(result)) {
        // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919, a window
        // 800 wide saved at x = 1500 moves to 1919 - 800 + 1 = 1120.
        const int x = std::clamp(result.x(), area.left(), area.right() - result.width() + 1);
        const int y = std::clamp(result.y(), area.top(), area.bottom() - result.height() + 1);
        result.moveTo(x, y);
    }
    return result;
}

} // namespace dexaro::windowplacement
