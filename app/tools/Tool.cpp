/*
 * Serves as the catalogue of tools and their categories. Two constant tables hold all texts and
 * icons, and an enum value cast to an integer is the row number, so lookups need no search. Only
 * the way back, from a stored name to a Tool, scans the table. Adding a tool therefore means
 * extending the enum, the count and the table together and in the same order.
 */
#include "app/tools/Tool.h"

#include <array>

namespace dexaro::tools {
namespace {

// One row of the catalogue. The strings are literals, so the pointers stay valid for the whole
// run.
struct ToolInfo
{
    // The key that byName() looks up, so it has to be unique; changing it makes names saved
    // earlier unresolvable.
    const char *name;
    const char *title;
    const char *description;
    // Set per row, as the table is not grouped by category: formatters, for example, appear both
    // in the middle and near the end.
    ToolCategory category;
    // A single UTF-16 unit, which limits icons to code points up to 0xFFFF.
    char16_t icon;
};

using C = ToolCategory;

// Order matches the declaration order of `Tool`.
constexpr std::array<ToolInfo, toolCount> toolTable{{
    {"jsonViewer", "JSON Viewer", "Browse JSON as a searchable tree", C::data, 0xE97A},
    {"jsonFormatter", "JSON Formatter", "Format or minify JSON", C::data, 0xEAD3},
    {"jsonValidator", "JSON Validator", "Check syntax and locate errors", C::data, 0xEF76},
    {"jsonDiff", "JSON Diff Checker", "Compare two JSON documents", C::data, 0xE915},
    {"wordCounter", "Word Counter", "Count words, characters and more", C::data, 0xEAC7},
    {"uuid", "UUID Generator", "Generate random v4 or time-ordered v7 UUIDs", C::data, 0xE9EF},
    {"regex", "Regex Tester", "Test patterns against sample text", C::data, 0xF02F},
    {"timestamp", "Timestamp Converter", "Convert Unix time and dates", C::data, 0xE8B5},
    {"cron", "Cronjob Utils", "Check, explain and generate cron schedules", C::data, 0xEB7B},
    {"password", "Password Generator", "Generate strong random passwords", C::data, 0xE73C},
    {"markdown", "Markdown Preview", "Render Markdown as you type", C::data, 0xEF42},
    {"lorem", "Lorem Ipsum", "Generate placeholder text", C::data, 0xE26C},
    {"jsonEscape", "JSON Escape/Unescape", "Escape or unescape JSON strings", C::formatters, 0xE86F},
    {"jsonToXlsx", "JSON to XLSX", "Export JSON as an Excel sheet", C::formatters, 0xE265},
    {"hash", "Hash Generator", "Digests and HMACs of text or files: MD5, SHA-1, SHA-2, SHA-3 and BLAKE2b",
     C::hashing, 0xE90D},
    {"base64", "Base64 Encode/Decode", "Encode text as Base64 or decode it", C::encoding, 0xE8D4},
    {"url", "URL Encode/Decode", "Percent-encode and decode URLs", C::encoding, 0xE157},
    {"jwt", "JWT Decoder", "Inspect JSON Web Tokens", C::encoding, 0xEA67},
    {"charInspector", "Character Inspector", "Find hidden characters and detect file encodings", C::encoding,
     0xE262},
    {"sql", "SQL Format", "Format SQL queries", C::db, 0xE1DB},
    {"imageConverter", "Image Converter", "Convert between image formats", C::image, 0xE428},
    {"base64ToImage", "Base64 to Image", "Turn Base64 into an image file", C::image, 0xE3F4},
    {"imageToBase64", "Image to Base64", "Turn an image into Base64", C::image, 0xE413},
    {"qr", "QR Code Generator", "Create QR codes from text or URLs", C::image, 0xE00A},
    {"textCompare", "Text Compare", "Compare two texts line by line", C::text, 0xEB7D},
    {"jsonYaml", "JSON ↔ YAML", "Convert between JSON and YAML", C::formatters, 0xEA18},
    {"xml", "XML Formatter", "Format, minify and validate XML", C::formatters, 0xEF54},
    {"caseConverter", "Case Converter", "camelCase, snake_case, kebab-case and more", C::text, 0xE245},
    {"numberBase", "Number Base Converter", "Binary, octal, decimal, hex and any base", C::converters,
     0xF045},
    {"htmlEntities", "HTML Entities", "Encode and decode HTML entities", C::encoding, 0xEB7E},
    {"gzip", "GZip Compress/Decompress", "gzip, zlib and deflate as Base64 or files", C::encoding, 0xEB2C},
}};

// The name is the identifier used in debug names; the label is the text to display.
struct CategoryInfo
{
    const char *name;
    const char *label;
};

// Rows follow the declaration order of ToolCategory. A surplus row does not compile, but a missing
// one leaves null strings at the end.
constexpr std::array<CategoryInfo, toolCategoryCount> categoryTable{{
    {"data", "Data"},
    {"formatters", "Formatters"},
    {"text", "Text"},
    {"hashing", "Hashing"},
    {"encoding", "Encoding"},
    {"converters", "Converters"},
    {"db", "DB"},
    {"image", "Image"},
}};

// Does no range check, so `tool` must be a declared value. Value 2, for instance, yields the
// "jsonValidator" row.
const ToolInfo &info(Tool tool)
{
    return toolTable[static_cast<size_t>(tool)];
}

} // namespace

const QList<Tool> &all()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // the program exits. It relies on the enum values running from 0 to toolCount - 1 without
    // gaps.
    static const QList<Tool> list = [] {
        QList<Tool> tools;
        for (int i = 0; i < toolCount; ++i)
            tools.append(static_cast<Tool>(i));
        return tools;
    }();
    return list;
}

const QList<ToolCategory> &categories()
{
    // Built once in the same way, from 0 to toolCategoryCount - 1, which gives the categories in
    // declaration order.
    static const QList<ToolCategory> list = [] {
        QList<ToolCategory> result;
        for (int i = 0; i < toolCategoryCount; ++i)
            result.append(static_cast<ToolCategory>(i));
        return result;
    }();
    return list;
}

QString name(Tool tool)
{
    // Latin-1 is enough, since the names are plain ASCII identifiers.
    return QString::fromLatin1(info(tool).name);
}
QString title(Tool tool)
{
    // Titles need UTF-8: the arrow in "JSON ↔ YAML" lies outside Latin-1.
    return QString::fromUtf8(info(tool).title);
}
QString description(Tool tool)
{
    return QString::fromUtf8(info(tool).description);
}
ToolCategory category(Tool tool)
{
    return info(tool).category;
}
QChar icon(Tool tool)
{
    return QChar(info(tool).icon);
}

QString name(ToolCategory category)
{
    // Indexes the table directly, with the same need for a declared value as info().
    return QString::fromLatin1(categoryTable[static_cast<size_t>(category)].name);
}
QString label(ToolCategory category)
{
    return QString::fromUtf8(categoryTable[static_cast<size_t>(category)].label);
}

// The inverse of name(Tool). The comparison is exact and case-sensitive, so "jsonviewer" or an
// empty string gives no tool, and callers must handle the empty result.
std::optional<Tool> byName(const QString &name)
{
    for (int i = 0; i < toolCount; ++i) {
        // The index of the matching row is itself the enum value, thanks to the shared order.
        if (name == QLatin1String(toolTable[static_cast<size_t>(i)].name))
            return static_cast<Tool>(i);
    }
    return std::nullopt;
}

QString debugName(Tool tool)
{
    // Gives, for example, "Tool.jsonViewer".
    return QStringLiteral("Tool.") + name(tool);
}
QString debugName(ToolCategory category)
{
    // The prefix tells the two kinds apart in output, as in "ToolCategory.data".
    return QStringLiteral("ToolCategory.") + name(category);
}

} // namespace dexaro::tools
