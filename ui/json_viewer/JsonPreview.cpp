/*
 * Turns JSON values into short coloured texts and type labels, and paints such texts on a single
 * line. The child list feeds the result of previewText to drawRuns as a run. There each run is
 * split into highlighted and plain pieces, which are painted left to right until the space is used
 * up. Nothing is kept between calls: colours come from the palette passed in and the font from the
 * painter.
 */
#include "ui/json_viewer/JsonPreview.h"

#include "ui/json_viewer/GroupedCount.h"

#include "app/theme/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace dexaro {

PreviewText previewText(const JsonValue &value, const Palette &palette, qsizetype maxLength)
{
    // The Null case breaks out to the return below the switch, so a value of no listed type would
    // also read as null.
    switch (value.type()) {
    case JsonValue::Type::Object:
        return {QLatin1Char('{') + groupedCount(value.childCount()) + QLatin1Char('}'), palette.muted};
    case JsonValue::Type::Array:
        return {QLatin1Char('[') + groupedCount(value.childCount()) + QLatin1Char(']'), palette.muted};
    case JsonValue::Type::String: {
        const QStringView text = value.asString()->value();
        // maxLength counts the characters between the quotes: at 200, a text of 201 shows its
        // first 200, then the ellipsis and the closing quote.
        QString shown = QLatin1Char('"') +
                        (text.size() > maxLength ? text.left(maxLength).toString() + QStringLiteral("…")
                                                 : text.toString()) +
                        QLatin1Char('"');
        shown.replace(QLatin1Char('\n'), QStringLiteral("↵"));
        return {shown, palette.syntaxString};
    }
    case JsonValue::Type::Number:
        return {value.asNumber()->text().toString(), palette.syntaxNumber};
    case JsonValue::Type::Bool:
        return {value.asBool()->value() ? QStringLiteral("true") : QStringLiteral("false"),
                palette.syntaxKeyword};
    case JsonValue::Type::Null:
        break;
    }
    return {QStringLiteral("null"), palette.syntaxKeyword};
}

TypeInfo typeOf(const JsonValue &value)
{
    switch (value.type()) {
    case JsonValue::Type::Object:
        return {0xEAD3, QStringLiteral("Object")}; // data_object
    case JsonValue::Type::Array:
        return {0xEAD1, QStringLiteral("Array")}; // data_array
    case JsonValue::Type::String:
        return {0xE262, QStringLiteral("String")}; // text_fields
    case JsonValue::Type::Number:
        return {0xE9EF, QStringLiteral("Number")}; // tag
    case JsonValue::Type::Bool:
        return {0xE9F6, QStringLiteral("Boolean")}; // toggle_on
    case JsonValue::Type::Null:
        break;
    }
    return {0xE14B, QStringLiteral("Null")}; // block
}

namespace {

// Pieces of `text`: (start, length, highlighted).
QList<std::tuple<qsizetype, qsizetype, bool>> highlightPieces(const QString &text, const QString &query)
{
    QList<std::tuple<qsizetype, qsizetype, bool>> pieces;
    const QString lowered = text.toLower();
    const QString needle = query.toLower();
    // Positions found in the lowered text are applied to the original, so both must have equal
    // length. Lowering can change it: "İ" becomes two characters. Such a text is returned whole
    // without highlights. An empty needle must not reach the loop, which would never advance.
    if (needle.isEmpty() || lowered.size() != text.size()) {
        pieces.append({0, text.size(), false});
        return pieces;
    }
    qsizetype from = 0;
    // "banana" searched for "an" gives (0,1,plain), (1,2,lit), (3,2,lit) and, after the loop,
    // (5,1,plain). Together the pieces cover the text without gaps.
    for (qsizetype at; (at = lowered.indexOf(needle, from)) >= 0; from = at + needle.size()) {
        if (at > from)
            pieces.append({from, at - from, false});
        pieces.append({at, needle.size(), true});
    }
    if (from < text.size())
        pieces.append({from, text.size() - from, false});
    return pieces;
}

} // namespace

qreal drawRuns(QPainter &painter, const QList<TextRun> &runs, qreal x, qreal right, int top, int height,
               const QString &query, const Palette &palette)
{
    const QFontMetricsF metrics(painter.font());
    const QString ellipsis = QStringLiteral("…");
    const qreal ellipsisWidth = metrics.horizontalAdvance(ellipsis);
    // Centres the line of text in the row: with top 0, height 28, font height 18 and ascent 14 the
    // baseline is 5 + 14 = 19.
    const qreal baseline = top + (height - metrics.height()) / 2 + metrics.ascent();
    QColor mark = palette.warning;
    mark.setAlphaF(0.45f);
    for (const TextRun &run : runs) {
        for (const auto &[start, length, lit] :
             highlightPieces(run.text, run.highlight ? query : QString())) {
            QString piece = run.text.mid(start, length);
            qreal width = metrics.horizontalAdvance(piece);
            bool cut = false;
            if (x + width > right) {
                piece = metrics.elidedText(piece, Qt::ElideRight, std::max<qreal>(0, right - x));
                // Elision returns nothing when even the ellipsis does not fit. It is drawn anyway,
                // slightly past `right`, so that a cut is still visible.
                if (piece.isEmpty())
                    piece = ellipsis;
                width = metrics.horizontalAdvance(piece);
                cut = true;
            }
            // The mark is filled first so the text lies on top of it.
            if (lit)
                painter.fillRect(QRectF(x, top + 3, width, height - 6), mark);
            painter.setPen(lit ? palette.text : run.color);
            painter.drawText(QPointF(x, baseline), piece);
            x += width;
            // Once a piece has been cut, the remaining pieces and runs are dropped.
            if (cut || x + ellipsisWidth > right + ellipsisWidth)
                return x;
        }
    }
    return x;
}

} // namespace dexaro
