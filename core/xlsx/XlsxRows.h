#pragma once

#include "core/json/JsonValue.h"

#include <QList>
#include <QString>

namespace dexaro {

// An array of objects inside a document that can be tabulated.
struct XlsxRowsChoice
{
    QString path;  // normalized JSONPath, such as $['data']['items']
    QString label; // the readable path, such as $.data.items
    qsizetype rows = 0;

    bool operator==(const XlsxRowsChoice &) const = default;
};

// Which part of a document becomes the rows of the sheet.
class XlsxRows
{
public:
    XlsxRows() = delete;

    static constexpr qsizetype maxChoices = 100;
    // The path that stands for the whole document.
    static QString rootPath() { return QStringLiteral("$"); }

    // Every non-empty array whose items are all objects, the root excepted,
    // largest first (document order among equals), at most maxChoices.
    static QList<XlsxRowsChoice> choices(const JsonValue &root);

    // The array chosen when the user chose none: for an object root holding
    // exactly one array of objects outside any other array (an API response
    // such as {"data": [...], "meta": {...}}), that array; otherwise the root.
    static QString automaticPath(const JsonValue &root);

    // The values that become rows. For the root path: an array's items, or
    // any other document as one row. For any other query: the items of the
    // one array it selects, or else each node it selects. Throws
    // JsonPathException for an invalid query and ToolException when it
    // selects nothing.
    static QList<const JsonValue *> rowValues(const JsonValue &root, const QString &path);
};

} // namespace dexaro
