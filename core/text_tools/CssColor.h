#pragma once

#include <QString>

#include <optional>

namespace dexaro {

// A colour written the CSS way: #rgb, #rgba, #rrggbb, #rrggbbaa, rgb(), rgba(),
// hsl() or hsla(), with comma or space separated arguments.
struct CssColor
{
    int red = 0, green = 0, blue = 0, alpha = 255; // 0..255 each

    static std::optional<CssColor> parse(QStringView text);

    // "#rrggbbaa", lower case.
    QString hex() const;

    bool operator==(const CssColor &) const = default;
};

} // namespace dexaro
