#pragma once

#include <QString>

namespace dexaro {

// Markdown (CommonMark with the GitHub extensions: tables, strikethrough,
// autolinks, task lists, footnotes, alerts, emoji shortcodes, heading ids and
// colour swatches) to HTML. Raw HTML passes through the tag filter, so tags
// such as <script>, <iframe> or <style> are shown as text, never run.
class MarkdownTools
{
public:
    enum class Flavor {
        // The standard HTML of the document, for copying.
        standard,
        // For the on-screen preview: task boxes as glyphs, quotes, alerts and
        // code blocks wrapped in tables a rich-text view can frame, images
        // other than data: URIs shown as their alt text, colour swatches as
        // images with the "swatch:" scheme.
        preview,
    };

    static QString toHtml(const QString &markdown, Flavor flavor = Flavor::standard);

    // "Release notes" -> "release-notes", as GitHub makes heading anchors.
    static QString headingSlug(const QString &headingText);
};

} // namespace dexaro
