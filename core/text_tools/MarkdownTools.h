#pragma once

#include <QString>

namespace dexaro {

// Markdown (CommonMark with the GitHub extensions: tables, strikethrough,
// autolinks, task lists, footnotes, alerts, emoji shortcodes, heading ids and
// colour swatches) to HTML.
//
// The HTML is safe to paste into a page by default: raw HTML of the document
// is written as text, and links to javascript:, vbscript: or data: addresses
// (data: images aside) lose their address. RawHtml::kept writes raw HTML as
// it stands and keeps every address, for documents the user trusts; tags such
// as <script>, <iframe> or <style> still pass the tag filter and show as text.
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
        // The preview, laid out a piece at a time: pieceMarker() between
        // top-level blocks, and paragraphs of very many inlines split into
        // paragraphs of a few hundred, which a rich-text view lays out fast.
        previewInPieces,
    };

    // Written between the top-level blocks of Flavor::previewInPieces.
    static QString pieceMarker();

    enum class RawHtml { escaped, kept };

    // The preview flavour always keeps raw HTML: the on-screen view runs no
    // script and fetches nothing, and the dialect includes inline HTML.
    static QString toHtml(const QString &markdown, Flavor flavor = Flavor::standard,
                          RawHtml rawHtml = RawHtml::escaped);

    // Whether a link to `url` would be script or embedded content when clicked:
    // javascript:, vbscript:, or data: (for images, `image` allows data:image/).
    static bool isDangerousUrl(const QString &url, bool image);

    // "Release notes" -> "release-notes", as GitHub makes heading anchors.
    static QString headingSlug(const QString &headingText);
};

} // namespace dexaro
