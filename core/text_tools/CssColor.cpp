/*
 * Turns a CSS colour string into four 0..255 channels and back into hex text. CssColor::parse
 * trims the input and takes one of two paths: after a leading # the checked digits go to parseHex,
 * while other text must match the function pattern before its split arguments reach parseFunction.
 * A failure at any stage comes back as nullopt, so no partly filled colour gets out.
 */
#include "core/text_tools/CssColor.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace dexaro {
namespace {

// Clamping before rounding keeps a huge or infinite product within the range of int. Halves round
// away from zero, so an alpha of 0.5 gives 127.5 and then 128.
int clampByte(double value)
{
    return int(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Relies on the caller having checked each character, because toUInt alone would also accept a
// sign or a 0x prefix.
std::optional<CssColor> parseHex(QStringView digits)
{
    const qsizetype n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    CssColor color;
    if (n <= 4) {
        // Index 0 is the leftmost digit, and times 17 doubles a digit: in "f80" index 1 shifts by
        // 4 and gives 8 * 17 = 136, or 0x88.
        auto nibble = [&](int index) { return int((value >> (4 * (n - 1 - index))) & 0xF) * 17; };
        color = {nibble(0), nibble(1), nibble(2), n == 4 ? nibble(3) : 255};
    } else {
        auto byte = [&](int index) { return int((value >> (8 * (n / 2 - 1 - index))) & 0xFF); };
        color = {byte(0), byte(1), byte(2), n == 8 ? byte(3) : 255};
    }
    return color;
}

// A number, optionally followed by "%"; `percentScale` is what 100% means.
std::optional<double> parseNumber(QString token, double percentScale, bool percentOnly = false)
{
    const bool percent = token.endsWith(QLatin1Char('%'));
    if (percent)
        token.chop(1);
    else if (percentOnly)
        return std::nullopt;
    if (token.endsWith(QLatin1String("deg")))
        token.chop(3);
    bool ok = false;
    const double value = token.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return percent ? value / 100.0 * percentScale : value;
}

double hueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 1.0 / 2)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

std::optional<CssColor> parseFunction(const QString &name, const QStringList &arguments)
{
    // Like CSS, rgb() and rgba() (hsl() and hsla()) both take an optional alpha.
    if (arguments.size() != 3 && arguments.size() != 4)
        return std::nullopt;
    double alpha = 1;
    if (arguments.size() == 4) {
        const auto a = parseNumber(arguments[3], 1);
        if (!a)
            return std::nullopt;
        alpha = *a;
    }
    CssColor color;
    color.alpha = clampByte(alpha * 255);
    if (name.startsWith(QLatin1String("rgb"))) {
        int channels[3];
        for (int i = 0; i < 3; ++i) {
            const auto value = parseNumber(arguments[i], 255);
            if (!value)
                return std::nullopt;
            channels[i] = clampByte(*value);
        }
        color.red = channels[0];
        color.green = channels[1];
        color.blue = channels[2];
        return color;
    }
    const auto hue = parseNumber(arguments[0], 360);
    const auto saturation = parseNumber(arguments[1], 1, true);
    const auto lightness = parseNumber(arguments[2], 1, true);
    if (!hue || !saturation || !lightness)
        return std::nullopt;
    // fmod keeps the sign of its first operand, hence the second pass: -30 becomes 330, and 390
    // becomes 30.
    const double h = std::fmod(std::fmod(*hue, 360) + 360, 360) / 360;
    const double s = std::clamp(*saturation, 0.0, 1.0);
    const double l = std::clamp(*lightness, 0.0, 1.0);
    // q is the largest channel and p the smallest, with l halfway between. For hsl(120, 100%, 50%)
    // q is 1 and p is 0, so green is 255 and the others 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    color.red = clampByte(hueToChannel(p, q, h + 1.0 / 3) * 255);
    color.green = clampByte(hueToChannel(p, q, h) * 255);
    color.blue = clampByte(hueToChannel(p, q, h - 1.0 / 3) * 255);
    return color;
}

} // namespace

std::optional<CssColor> CssColor::parse(QStringView input)
{
    const QString text = input.trimmed().toString();
    if (text.startsWith(QLatin1Char('#'))) {
        const QStringView digits = QStringView(text).mid(1);
        for (const QChar c : digits) {
            const char16_t u = c.unicode();
            if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
                return std::nullopt;
        }
        return parseHex(digits);
    }
    static const QRegularExpression function(QStringLiteral("^(rgba?|hsla?)\\(([^()]*)\\)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = function.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The first branch takes the blanks around a comma or slash with it, so "1 , 2" is split once.
    static const QRegularExpression separators(QStringLiteral("\\s*[,/]\\s*|\\s+"));
    const QStringList arguments = match.captured(2).trimmed().split(separators, Qt::SkipEmptyParts);
    return parseFunction(match.captured(1).toLower(), arguments);
}

QString CssColor::hex() const
{
    return QStringLiteral("#%1%2%3%4")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .arg(alpha, 2, 16, QLatin1Char('0'));
}

} // namespace dexaro
