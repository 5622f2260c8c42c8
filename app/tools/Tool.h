#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dexaro {

// The sidebar sections, in display order.
enum class ToolCategory { data, formatters, text, hashing, encoding, converters, db, image };

// Every tool, in default menu order. A tool's name is its
// persistent identity: stores keep the name, never the index.
enum class Tool {
    jsonViewer,
    jsonFormatter,
    jsonValidator,
    jsonDiff,
    wordCounter,
    uuid,
    regex,
    timestamp,
    cron,
    password,
    markdown,
    lorem,
    jsonEscape,
    jsonToXlsx,
    hash,
    base64,
    url,
    jwt,
    charInspector,
    sql,
    imageConverter,
    base64ToImage,
    imageToBase64,
    qr,
    textCompare,
    jsonYaml,
    xml,
    caseConverter,
    numberBase,
    htmlEntities,
    gzip,
};

inline constexpr int toolCount = 31;
inline constexpr int toolCategoryCount = 8;

namespace tools {

const QList<Tool> &all();
const QList<ToolCategory> &categories();

QString name(Tool tool);
QString title(Tool tool);
QString description(Tool tool);
ToolCategory category(Tool tool);
// The glyph in the Material Icons font.
QChar icon(Tool tool);
// Extra search words, lower case.
QStringList keywords(Tool tool);

QString name(ToolCategory category);
QString label(ToolCategory category);

// Exact, case-sensitive lookup of a tool name.
std::optional<Tool> byName(const QString &name);

// "Tool.jsonViewer", "ToolCategory.data": for diagnostics only.
QString debugName(Tool tool);
QString debugName(ToolCategory category);

inline int index(Tool tool)
{
    return static_cast<int>(tool);
}
inline int index(ToolCategory category)
{
    return static_cast<int>(category);
}

} // namespace tools
} // namespace dexaro
