#pragma once

#include "core/json/JsonValue.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace dexaro {

struct Palette;

struct PreviewText
{
    QString text;
    QColor color;
};

// One line about a value: "{3}", "[12]", a quoted string cut at maxLength
// with line feeds shown as "↵", a number's text, or a literal.
PreviewText previewText(const JsonValue &value, const Palette &palette, qsizetype maxLength = 200);

struct TypeInfo
{
    char16_t glyph;
    QString name;
};
TypeInfo typeOf(const JsonValue &value);

// Draws coloured runs on one line from `x`, highlighting every occurrence
// of `query` (lower-cased, non-overlapping) and ending in "…" when the
// line passes `right`. Returns the x after the last run.
struct TextRun
{
    QString text;
    QColor color;
    bool highlight = false;
};
qreal drawRuns(QPainter &painter, const QList<TextRun> &runs, qreal x, qreal right, int top, int height,
               const QString &query, const Palette &palette);

} // namespace dexaro
