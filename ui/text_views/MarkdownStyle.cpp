/*
 * Builds the preview's CSS as one string from a palette, a body size and a code font. The surface
 * colour comes first, since each theme colour is blended onto it and written as #rrggbb, which
 * leaves no alpha in the sheet. Font sizes are multiples of the body size, while margins and
 * padding are fixed pixels. The order of the rules matters where two of them match the same
 * element.
 */
#include "ui/text_views/MarkdownStyle.h"

#include "app/theme/Palette.h"

namespace dexaro {
namespace {

// The theme's colours are translucent; the style sheet gets them blended
// over the surface the preview sits on, so every renderer shows the same.
QColor blend(const QColor &color, const QColor &background)
{
    // Weighs each channel by the colour's alpha: white at 0.25 over black gives 0.25. The
    // background's own alpha is ignored and the result is always opaque.
    const double a = color.alphaF();
    return QColor::fromRgbF(float(color.redF() * a + background.redF() * (1 - a)),
                            float(color.greenF() * a + background.greenF() * (1 - a)),
                            float(color.blueF() * a + background.blueF() * (1 - a)));
}

// Rounds to one decimal, so 16.25 becomes "16.3px" and 14 stays "14px". QString::number writes a
// point in every locale, as CSS needs.
QString px(double value)
{
    return QString::number(qRound(value * 10) / 10.0) + QStringLiteral("px");
}

} // namespace

// Callers painting behind the preview need this same colour, or the blended tones will not match
// what surrounds them.
QColor markdownSurface(const Palette &palette)
{
    return blend(palette.glass, palette.window);
}

QString markdownStyleSheet(const Palette &p, double s, const QString &codeFamily)
{
    const QColor surface = markdownSurface(p);
    auto rgb = [&](const QColor &color) { return blend(color, surface).name(QColor::HexRgb); };
    const QString text = rgb(p.text), muted = rgb(p.muted), accent = rgb(p.accent), border = rgb(p.border),
                  subtle = rgb(p.subtle), field = rgb(p.field);
    QString css;
    css += QStringLiteral("body { color: %1; }\n").arg(text);
    css += QStringLiteral("p, li, td, th { line-height: 145%; }\n");
    css += QStringLiteral("p { margin-top: 0px; margin-bottom: 10px; }\n");
    css += QStringLiteral("ul, ol { margin-top: 0px; margin-bottom: 10px; }\n");
    // Both arrays are indexed by level - 1. With a body of 14, h1 gets 26.6px and h4 15.4px, while
    // h5 and h6 stay at body size.
    const double headingSizes[] = {1.9, 1.5, 1.25, 1.1, 1.0, 1.0};
    const int headingAbove[] = {4, 8, 6, 6, 6, 6};
    for (int level = 1; level <= 6; ++level) {
        // Chained arg calls fill the lowest marker left, so their order must follow the numbering.
        // The sign in "130%" survives because no digit follows it.
        css += QStringLiteral("h%1 { font-size: %2; font-weight: 700; line-height: 130%; margin-top: %3px; "
                              "margin-bottom: %4px; color: %5; }\n")
                   .arg(level)
                   .arg(px(headingSizes[level - 1] * s))
                   .arg(headingAbove[level - 1])
                   .arg(level == 1 ? 2 : 6)
                   .arg(level == 6 ? muted : text);
    }
    css += QStringLiteral("a { color: %1; text-decoration: underline; }\n").arg(accent);
    css += QStringLiteral("del, s { color: %1; text-decoration: line-through; }\n").arg(muted);
    // Passing both strings in one arg call replaces them in a single pass, so a percent sign in
    // the family name cannot be taken for a marker.
    css += QStringLiteral("code { font-family: '%1'; font-size: %2; background-color: %3; color: %4; }\n")
               .arg(codeFamily, px(0.9 * s), subtle, text);
    css += QStringLiteral("pre { font-family: '%1'; font-size: %2; margin: 0px; line-height: 125%; }\n")
               .arg(codeFamily, px(0.9 * s));
    // Code inside pre takes the block's own background; with the inline colour it would show as
    // bands behind the lines.
    css += QStringLiteral("pre code { background-color: %1; }\n").arg(field);
    css += QStringLiteral("table.code { border-collapse: collapse; margin-bottom: 10px; }\n");
    // The frame and padding of a code block belong to a table cell around it, not to pre, whose
    // margin is zero.
    css += QStringLiteral("table.code td { background-color: %1; border: 1px solid %2; padding: 12px; "
                          "line-height: 125%; }\n")
               .arg(field, border);
    css += QStringLiteral("table.frame { border-collapse: collapse; margin-bottom: 10px; }\n");
    css += QStringLiteral("table.frame td.bar { background-color: %1; }\n").arg(accent);
    css += QStringLiteral("table.frame td.body { background-color: %1; color: %2; padding: 6px 12px; }\n")
               .arg(subtle, muted);
    css += QStringLiteral("p.alert-title { font-weight: 600; color: %1; margin-bottom: 4px; }\n").arg(accent);
    // These rules must stay after the table.frame ones: "table.alert-tip td.bar" and "table.frame
    // td.bar" are equally specific, so the later one decides the bar's colour. The accent set
    // above remains for plain quotes.
    const std::pair<const char *, QColor> alerts[] = {{"note", p.accent},
                                                      {"tip", p.success},
                                                      {"important", p.accent},
                                                      {"warning", p.warning},
                                                      {"caution", p.danger}};
    for (const auto &[name, color] : alerts) {
        css += QStringLiteral("table.alert-%1 td.bar { background-color: %2; }\n")
                   .arg(QLatin1String(name), rgb(color));
        css += QStringLiteral("table.alert-%1 p.alert-title { color: %2; }\n")
                   .arg(QLatin1String(name), rgb(color));
    }
    css += QStringLiteral(
               "table.grid { border-collapse: collapse; border: 1px solid %1; margin-bottom: 10px; }\n")
               .arg(border);
    css += QStringLiteral("table.grid th { font-weight: 600; background-color: %1; border: 1px solid %2; "
                          "padding: 6px 12px; }\n")
               .arg(subtle, border);
    css +=
        QStringLiteral("table.grid td { background-color: %1; border: 1px solid %2; padding: 6px 12px; }\n")
            .arg(field, border);
    css += QStringLiteral("span.task { color: %1; font-size: %2; }\n").arg(accent, px(1.15 * s));
    css += QStringLiteral("span.image-alt { color: %1; font-style: italic; }\n").arg(muted);
    // A single arg replaces every occurrence of %1, so both properties get the border colour.
    css += QStringLiteral("hr { color: %1; background-color: %1; }\n").arg(border);
    css += QStringLiteral("sup { font-size: %1; }\n").arg(px(0.75 * s));
    return css;
}

} // namespace dexaro
