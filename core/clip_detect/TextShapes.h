#pragma once

#include <QString>

#include <optional>

// One test per kind of copied text. Each takes the text trimmed and answers
// only whether it has that shape; the order in which they are asked lives
// in ClipboardKind.cpp.
namespace dexaro::clipboardkind::shapes {

bool isJwt(const QString &text);
bool isJson(const QString &text);
bool isJsonWithComments(const QString &text);
bool isYaml(const QString &text);
bool isXml(const QString &text);
bool isCron(const QString &text);
bool isUnixTimestamp(const QString &text);
bool isIsoDate(const QString &text);
bool isUuid(const QString &text);
bool isBase64(const QString &text);
bool isBase64Image(const QString &text);
bool isUrlEncoded(const QString &text);
bool isUrl(const QString &text);
bool isHexColor(const QString &text);
bool isSql(const QString &text);
bool isMarkdown(const QString &text);
bool isRegex(const QString &text);

} // namespace dexaro::clipboardkind::shapes
