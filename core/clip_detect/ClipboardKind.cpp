/*
 * Guesses what kind of content a copied text holds by asking a fixed sequence of shape tests,
 * where the first that agrees decides. The text is trimmed once and that trimmed form goes to the
 * tests; those for single-line kinds are skipped when it contains a line break. The order is part
 * of the result, because several tests can accept the same text. A second function turns a kind
 * into a phrase for display.
 */
#include "core/clip_detect/ClipboardKind.h"

#include "core/clip_detect/TextShapes.h"

namespace dexaro::clipboardkind {

std::optional<ClipboardKind> classify(const QString &text)
{
    // The limit applies to the text before trimming, so surrounding whitespace counts towards it.
    if (text.size() > maxLength)
        return std::nullopt;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Taken from the trimmed text, so a line break at the end of a copied line does not rule out
    // the single-line kinds.
    const bool oneLine = !trimmed.contains(u'\n');

    // From the most specific shape to the most general: a JWT is also
    // Base64-ish, JSON is also YAML, most things are also Markdown.
    if (oneLine) {
        if (shapes::isBase64Image(trimmed))
            return ClipboardKind::base64Image;
        if (shapes::isJwt(trimmed))
            return ClipboardKind::jwt;
    }
    if (shapes::isJson(trimmed))
        return ClipboardKind::json;
    if (shapes::isJsonWithComments(trimmed))
        return ClipboardKind::jsonWithComments;
    if (oneLine) {
        if (shapes::isUuid(trimmed))
            return ClipboardKind::uuid;
        if (shapes::isUrl(trimmed))
            return ClipboardKind::url;
        if (shapes::isIsoDate(trimmed))
            return ClipboardKind::isoDate;
        if (shapes::isUnixTimestamp(trimmed))
            return ClipboardKind::unixTimestamp;
        if (shapes::isHexColor(trimmed))
            return ClipboardKind::hexColor;
        if (shapes::isCron(trimmed))
            return ClipboardKind::cron;
    }
    if (shapes::isXml(trimmed))
        return ClipboardKind::xml;
    if (shapes::isSql(trimmed))
        return ClipboardKind::sql;
    if (oneLine) {
        if (shapes::isRegex(trimmed))
            return ClipboardKind::regex;
        if (shapes::isUrlEncoded(trimmed))
            return ClipboardKind::urlEncoded;
        if (shapes::isBase64(trimmed))
            return ClipboardKind::base64;
    }
    // A plain list such as "- a" and "- b" on two lines is not YAML here, since isYaml wants two
    // keys. It is not Markdown either, as a list alone is too weak a sign, so it ends as ordinary
    // text.
    if (shapes::isYaml(trimmed))
        return ClipboardKind::yaml;
    if (shapes::isMarkdown(trimmed))
        return ClipboardKind::markdown;
    return std::nullopt;
}

QString describe(ClipboardKind kind)
{
    // There is no default case, so a compiler with switch warnings enabled can point out a kind
    // that was added without a phrase. The empty result below is for values outside the enum.
    switch (kind) {
    case ClipboardKind::jwt:
        return QStringLiteral("a JWT");
    case ClipboardKind::json:
        return QStringLiteral("JSON");
    case ClipboardKind::jsonWithComments:
        return QStringLiteral("JSON with comments");
    case ClipboardKind::yaml:
        return QStringLiteral("YAML");
    case ClipboardKind::xml:
        return QStringLiteral("XML");
    case ClipboardKind::cron:
        return QStringLiteral("a cron expression");
    case ClipboardKind::unixTimestamp:
        return QStringLiteral("a Unix timestamp");
    case ClipboardKind::isoDate:
        return QStringLiteral("an ISO date");
    case ClipboardKind::uuid:
        return QStringLiteral("a UUID");
    case ClipboardKind::base64:
        return QStringLiteral("Base64");
    case ClipboardKind::base64Image:
        return QStringLiteral("a Base64 image");
    case ClipboardKind::urlEncoded:
        return QStringLiteral("URL-encoded text");
    case ClipboardKind::url:
        return QStringLiteral("a URL");
    case ClipboardKind::hexColor:
        return QStringLiteral("a hex colour");
    case ClipboardKind::sql:
        return QStringLiteral("SQL");
    case ClipboardKind::markdown:
        return QStringLiteral("Markdown");
    case ClipboardKind::regex:
        return QStringLiteral("a regular expression");
    }
    return {};
}

} // namespace dexaro::clipboardkind
