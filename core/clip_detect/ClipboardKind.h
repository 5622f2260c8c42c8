#pragma once

#include <QString>

#include <optional>

namespace dexaro {

// What a piece of copied text most likely is, so the app can offer the
// tool for it.
enum class ClipboardKind {
    jwt,
    json,
    jsonWithComments,
    yaml,
    xml,
    cron,
    unixTimestamp,
    isoDate,
    uuid,
    base64,
    base64Image,
    urlEncoded,
    url,
    hexColor,
    sql,
    markdown,
    regex,
};

namespace clipboardkind {

// Texts longer than this are not looked at.
inline constexpr qsizetype maxLength = 1024 * 1024;

// The most specific kind the text shows, or nothing for ordinary text.
// Conservative: a kind is named only when the text shows it plainly.
std::optional<ClipboardKind> classify(const QString &text);

// "a JWT", "JSON", "a cron expression": for "Clipboard looks like …".
QString describe(ClipboardKind kind);

} // namespace clipboardkind
} // namespace dexaro
