#include "core/text_tools/MarkdownTools.h"

#include "core/text_tools/BoundedAutolink.h"
#include "core/text_tools/CssColor.h"
#include "core/text_tools/EmojiShortcodes.h"

#include <QHash>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <vector>

namespace dexaro {
namespace {

// Raw HTML is let through and then defused by the tag filter extension.
constexpr int renderOptions = CMARK_OPT_UNSAFE | CMARK_OPT_FOOTNOTES | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE;

// Quotes and alerts nested deeper than this are not framed in the preview:
// each frame is a table, and rich-text layout of thousands of nested tables
// would stall the window.
constexpr int maxFramedDepth = 6;

// Quotes and lists nested deeper than this are flattened in the preview:
// rich-text layout slows down sharply with every nested level, and
// thousands of levels would freeze the window.
constexpr int maxPreviewNesting = 16;

QString literalOf(cmark_node *node)
{
    const char *literal = cmark_node_get_literal(node);
    return literal ? QString::fromUtf8(literal) : QString();
}

void setLiteral(cmark_node *node, const QString &text)
{
    cmark_node_set_literal(node, text.toUtf8().constData());
}

cmark_node *htmlNode(cmark_node_type type, const QString &html)
{
    cmark_node *node = cmark_node_new(type);
    setLiteral(node, html);
    return node;
}

// The parser leaves inline strings pointing into their block's source
// buffer, which is freed with the block. Asking for a string makes the node
// own a copy, so inlines can outlive a heading or paragraph they are moved
// out of.
void ownStrings(cmark_node *node)
{
    cmark_node_get_literal(node);
    if (cmark_node_get_type(node) == CMARK_NODE_CODE_BLOCK)
        cmark_node_get_fence_info(node);
    const cmark_node_type type = cmark_node_get_type(node);
    if (type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE) {
        cmark_node_get_url(node);
        cmark_node_get_title(node);
    }
}

// Plain text of a node's inline content, as a heading anchor or image alt text.
QString textContent(cmark_node *node)
{
    QString text;
    cmark_iter *iter = cmark_iter_new(node);
    for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iter)) {
        if (event != CMARK_EVENT_ENTER)
            continue;
        cmark_node *current = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(current);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE)
            text += literalOf(current);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK)
            text += QLatin1Char(' ');
    }
    cmark_iter_free(iter);
    return text;
}

// Replaces `node` by a custom block printing `enter` and `exit` around the
// node's former children. Where the tree does not allow the block the node
// is left as it is, so no content is ever dropped.
void unwrapInto(cmark_node *node, const QString &enter, const QString &exit)
{
    cmark_node *block = cmark_node_new(CMARK_NODE_CUSTOM_BLOCK);
    cmark_node_set_on_enter(block, enter.toUtf8().constData());
    cmark_node_set_on_exit(block, exit.toUtf8().constData());
    if (!cmark_node_insert_before(node, block)) {
        cmark_node_free(block);
        return;
    }
    while (cmark_node *child = cmark_node_first_child(node)) {
        if (!cmark_node_append_child(block, child))
            return; // cannot happen for a custom block; never loop or lose the rest
    }
    cmark_node_free(node);
}

void wrapIn(cmark_node *node, const QString &enter, const QString &exit)
{
    cmark_node *block = cmark_node_new(CMARK_NODE_CUSTOM_BLOCK);
    cmark_node_set_on_enter(block, enter.toUtf8().constData());
    cmark_node_set_on_exit(block, exit.toUtf8().constData());
    if (!cmark_node_insert_before(node, block)) {
        cmark_node_free(block);
        return;
    }
    cmark_node_append_child(block, node);
}

QString replaceShortcodes(const QString &text)
{
    if (!text.contains(QLatin1Char(':')))
        return text;
    auto isNameChar = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'+' || u == u'-';
    };
    QString result;
    qsizetype copied = 0;
    qsizetype i = text.indexOf(QLatin1Char(':'));
    while (i >= 0) {
        qsizetype j = i + 1;
        while (j < text.size() && isNameChar(text[j]))
            ++j;
        if (j < text.size() && text[j] == QLatin1Char(':') && j > i + 1) {
            const QString emoji = emojiForShortcode(QStringView(text).mid(i + 1, j - i - 1));
            if (!emoji.isEmpty()) {
                result += QStringView(text).mid(copied, i - copied);
                result += emoji;
                copied = j + 1;
                i = text.indexOf(QLatin1Char(':'), j + 1);
                continue;
            }
            i = j; // the closing colon may open the next shortcode
            continue;
        }
        i = text.indexOf(QLatin1Char(':'), j);
    }
    result += QStringView(text).mid(copied);
    return result;
}

struct AlertKind
{
    const char *marker;
    const char *cssName;
    const char *title;
};

constexpr AlertKind alertKinds[] = {{"[!NOTE]", "note", "Note"},
                                    {"[!TIP]", "tip", "Tip"},
                                    {"[!IMPORTANT]", "important", "Important"},
                                    {"[!WARNING]", "warning", "Warning"},
                                    {"[!CAUTION]", "caution", "Caution"}};

// The alert a block quote opens with ("> [!NOTE]" on its own line), after
// removing the marker from the quote; nullptr when it is an ordinary quote.
const AlertKind *takeAlertMarker(cmark_node *quote)
{
    cmark_node *paragraph = cmark_node_first_child(quote);
    if (!paragraph || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH)
        return nullptr;
    cmark_node *marker = cmark_node_first_child(paragraph);
    if (!marker || cmark_node_get_type(marker) != CMARK_NODE_TEXT)
        return nullptr;
    const QString text = literalOf(marker).trimmed();
    cmark_node *after = cmark_node_next(marker);
    const bool ownLine = !after || cmark_node_get_type(after) == CMARK_NODE_SOFTBREAK ||
                         cmark_node_get_type(after) == CMARK_NODE_LINEBREAK;
    if (!ownLine)
        return nullptr;
    for (const AlertKind &kind : alertKinds) {
        if (text.compare(QLatin1String(kind.marker), Qt::CaseInsensitive) != 0)
            continue;
        if (after)
            cmark_node_free(after);
        cmark_node_free(marker);
        if (!cmark_node_first_child(paragraph))
            cmark_node_free(paragraph);
        return &kind;
    }
    return nullptr;
}

QString frameStart(const QString &classes, const QString &title)
{
    QString html =
        QStringLiteral("<table class=\"frame %1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"
                       "<tr><td class=\"bar\" width=\"3\"></td><td class=\"body\">")
            .arg(classes);
    if (!title.isEmpty())
        html += QStringLiteral("<p class=\"alert-title\">%1</p>").arg(title);
    return html;
}

const QString frameEnd = QStringLiteral("</td></tr></table>\n");

// Replaces a link by its content, so its text stays and the address goes.
void unwrapLink(cmark_node *link)
{
    cmark_node *span = cmark_node_new(CMARK_NODE_CUSTOM_INLINE);
    cmark_node_set_on_enter(span, "");
    cmark_node_set_on_exit(span, "");
    if (!cmark_node_insert_before(link, span)) {
        cmark_node_free(span);
        cmark_node_set_url(link, "");
        return;
    }
    while (cmark_node *child = cmark_node_first_child(link))
        cmark_node_append_child(span, child);
    cmark_node_free(link);
}

// Raw HTML block as a paragraph of its text, line breaks kept.
cmark_node *htmlBlockAsText(cmark_node *block)
{
    QString literal = literalOf(block);
    while (literal.endsWith(QLatin1Char('\n')))
        literal.chop(1);
    cmark_node *paragraph = cmark_node_new(CMARK_NODE_PARAGRAPH);
    const QStringList lines = literal.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cmark_node_append_child(paragraph, cmark_node_new(CMARK_NODE_LINEBREAK));
        cmark_node *text = cmark_node_new(CMARK_NODE_TEXT);
        setLiteral(text, lines[i]);
        cmark_node_append_child(paragraph, text);
    }
    return paragraph;
}

class Renderer
{
public:
    Renderer(MarkdownTools::Flavor flavor, MarkdownTools::RawHtml rawHtml)
        : m_preview(flavor != MarkdownTools::Flavor::standard)
        , m_pieces(flavor == MarkdownTools::Flavor::previewInPieces)
        , m_safe(!m_preview && rawHtml == MarkdownTools::RawHtml::escaped)
    {
        cmark_gfm_core_extensions_ensure_registered();
        m_parser = cmark_parser_new(renderOptions);
        for (const char *name : {"table", "strikethrough", "tagfilter", "tasklist"}) {
            if (cmark_syntax_extension *extension = cmark_find_syntax_extension(name))
                cmark_parser_attach_syntax_extension(m_parser, extension);
        }
        if (cmark_syntax_extension *autolink = boundedAutolinkExtension())
            cmark_parser_attach_syntax_extension(m_parser, autolink);
        m_tasklist = cmark_find_syntax_extension("tasklist");
    }

    ~Renderer()
    {
        if (m_root)
            cmark_node_free(m_root);
        cmark_parser_free(m_parser);
    }

    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    QString run(const QString &markdown)
    {
        const QByteArray utf8 = markdown.toUtf8();
        cmark_parser_feed(m_parser, utf8.constData(), size_t(utf8.size()));
        m_root = cmark_parser_finish(m_parser);
        cmark_consolidate_text_nodes(m_root);
        collect();
        if (m_safe)
            defuseRawHtmlAndLinks();
        addSwatchesAndEmoji();
        if (m_preview)
            adaptForPreview();
        frameQuotes();
        flattenDeepNesting();
        anchorHeadings();
        if (m_pieces)
            markPieces();
        return render(m_root);
    }

private:
    QString render(cmark_node *node) const
    {
        char *html = cmark_render_html(node, renderOptions, cmark_parser_get_syntax_extensions(m_parser));
        const QString result = QString::fromUtf8(html);
        cmark_get_default_mem_allocator()->free(html);
        return result;
    }

    // One walk in document order, before any node is changed. It also makes
    // every node own its strings, as the later passes move nodes around.
    void collect()
    {
        int quoteDepth = 0;
        int nesting = 0;
        cmark_iter *iter = cmark_iter_new(m_root);
        for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
             event = cmark_iter_next(iter)) {
            cmark_node *node = cmark_iter_get_node(iter);
            const cmark_node_type type = cmark_node_get_type(node);
            if (event == CMARK_EVENT_ENTER)
                ownStrings(node);
            if (type == CMARK_NODE_BLOCK_QUOTE || type == CMARK_NODE_LIST) {
                const bool entering = event == CMARK_EVENT_ENTER;
                nesting += entering ? 1 : -1;
                if (type == CMARK_NODE_BLOCK_QUOTE)
                    quoteDepth += entering ? 1 : -1;
                if (entering && m_preview && nesting > maxPreviewNesting)
                    m_flattened.push_back(node);
                else if (entering && type == CMARK_NODE_BLOCK_QUOTE)
                    m_quotes.push_back({node, quoteDepth});
                continue;
            }
            if (type == CMARK_NODE_ITEM && event == CMARK_EVENT_ENTER && m_preview &&
                nesting > maxPreviewNesting) {
                m_flattened.push_back(node);
                continue;
            }
            if (event != CMARK_EVENT_ENTER)
                continue;
            switch (type) {
            case CMARK_NODE_HEADING:
                m_headings.push_back({node, uniqueSlug(textContent(node))});
                break;
            case CMARK_NODE_TEXT:
                m_texts.push_back(node);
                break;
            case CMARK_NODE_CODE:
                m_codes.push_back(node);
                break;
            case CMARK_NODE_CODE_BLOCK:
                m_codeBlocks.push_back(node);
                break;
            case CMARK_NODE_IMAGE:
                m_images.push_back(node);
                break;
            case CMARK_NODE_LINK:
                m_links.push_back(node);
                break;
            case CMARK_NODE_HTML_BLOCK:
            case CMARK_NODE_HTML_INLINE:
                m_rawHtml.push_back(node);
                break;
            case CMARK_NODE_ITEM:
                if (cmark_node_get_syntax_extension(node) == m_tasklist)
                    m_tasks.push_back(node);
                break;
            default:
                break;
            }
        }
        cmark_iter_free(iter);
    }

    // Raw HTML of the document becomes text; script and data links lose
    // their address (a link keeps its text, an image its description).
    void defuseRawHtmlAndLinks()
    {
        for (cmark_node *html : m_rawHtml) {
            cmark_node *text = nullptr;
            if (cmark_node_get_type(html) == CMARK_NODE_HTML_BLOCK) {
                text = htmlBlockAsText(html);
            } else {
                text = cmark_node_new(CMARK_NODE_TEXT);
                setLiteral(text, literalOf(html));
            }
            if (!cmark_node_replace(html, text)) {
                cmark_node_free(text);
                cmark_node_unlink(html); // never let it through as HTML
            }
            cmark_node_free(html);
        }
        for (cmark_node *link : m_links) {
            if (MarkdownTools::isDangerousUrl(QString::fromUtf8(cmark_node_get_url(link)), false))
                unwrapLink(link);
        }
        for (cmark_node *image : m_images) {
            if (MarkdownTools::isDangerousUrl(QString::fromUtf8(cmark_node_get_url(image)), true))
                cmark_node_set_url(image, "");
        }
    }

    QString uniqueSlug(const QString &text)
    {
        const QString base = MarkdownTools::headingSlug(text);
        const int seen = m_slugCounts.value(base, 0);
        m_slugCounts[base] = seen + 1;
        return seen == 0 ? base : base + QLatin1Char('-') + QString::number(seen);
    }

    void addSwatchesAndEmoji()
    {
        for (cmark_node *text : m_texts) {
            const QString literal = literalOf(text);
            const QString replaced = replaceShortcodes(literal);
            if (replaced != literal)
                setLiteral(text, replaced);
        }
        for (cmark_node *code : m_codes) {
            const QString literal = literalOf(code);
            const std::optional<CssColor> color = CssColor::parse(literal);
            if (!color)
                continue;
            const QString escaped = literal.toHtmlEscaped();
            const QString hex = color->hex();
            const QString html =
                m_preview ? QStringLiteral(
                                "<code>%1</code>&nbsp;<img src=\"swatch:%2\" width=\"12\" height=\"12\" />")
                                .arg(escaped, hex.mid(1))
                          : QStringLiteral(
                                "<code>%1<span class=\"color-swatch\" style=\"background-color: %2\"></span>"
                                "</code>")
                                .arg(escaped, hex);
            cmark_node *swatch = htmlNode(CMARK_NODE_HTML_INLINE, html);
            cmark_node_replace(code, swatch);
            cmark_node_free(code);
        }
    }

    void adaptForPreview()
    {
        for (cmark_node *item : m_tasks) {
            cmark_node *paragraph = cmark_node_first_child(item);
            if (!paragraph || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH)
                continue;
            const bool checked = cmark_gfm_extensions_get_tasklist_item_checked(item);
            const QString box = checked ? QStringLiteral("<span class=\"task task-done\">\u2611</span>&nbsp;")
                                        : QStringLiteral("<span class=\"task\">\u2610</span>&nbsp;");
            cmark_node_prepend_child(paragraph, htmlNode(CMARK_NODE_HTML_INLINE, box));
        }
        // Only embedded images are shown; anything else would be a fetch.
        // Innermost first: an image may hold another in its description.
        for (auto it = m_images.rbegin(); it != m_images.rend(); ++it) {
            cmark_node *image = *it;
            const char *url = cmark_node_get_url(image);
            if (url && QByteArray(url).startsWith("data:image/"))
                continue;
            const QString alt = textContent(image).toHtmlEscaped();
            cmark_node *text = htmlNode(CMARK_NODE_HTML_INLINE,
                                        QStringLiteral("<span class=\"image-alt\">%1</span>").arg(alt));
            cmark_node_replace(image, text);
            cmark_node_free(image);
        }
        for (cmark_node *block : m_codeBlocks) {
            wrapIn(block,
                   QStringLiteral(
                       "<table class=\"code\" width=\"100%\" cellspacing=\"0\" cellpadding=\"12\"><tr><td>"),
                   frameEnd);
        }
    }

    // Alerts in both flavours; in the preview also ordinary quotes, which a
    // rich-text view can only frame as a table.
    void frameQuotes()
    {
        // Innermost first, so an outer quote moves already framed content.
        for (auto it = m_quotes.rbegin(); it != m_quotes.rend(); ++it) {
            cmark_node *quote = it->node;
            const AlertKind *alert = takeAlertMarker(quote);
            const bool framed = m_preview && it->depth <= maxFramedDepth;
            if (alert && !m_preview) {
                unwrapInto(quote,
                           QStringLiteral("<div class=\"markdown-alert markdown-alert-%1\">\n"
                                          "<p class=\"markdown-alert-title\">%2</p>\n")
                               .arg(QLatin1String(alert->cssName), QLatin1String(alert->title)),
                           QStringLiteral("</div>\n"));
            } else if (alert && framed) {
                unwrapInto(quote,
                           frameStart(QStringLiteral("alert alert-%1").arg(QLatin1String(alert->cssName)),
                                      QLatin1String(alert->title)),
                           frameEnd);
            } else if (framed) {
                unwrapInto(quote, frameStart(QStringLiteral("quote"), {}), frameEnd);
            }
        }
    }

    void flattenDeepNesting()
    {
        // Outermost first: each unwrapped container leaves a custom block,
        // which may hold the next one, where a list could only hold items.
        for (cmark_node *node : m_flattened)
            unwrapInto(node, {}, {});
    }

    // A heading becomes a bare block holding one custom inline that prints
    // the tags, so the HTML keeps the renderer's "<hN>...</hN>" shape.
    void anchorHeadings()
    {
        for (const auto &[heading, slug] : m_headings) {
            const int level = cmark_node_get_heading_level(heading);
            cmark_node *tags = cmark_node_new(CMARK_NODE_CUSTOM_INLINE);
            cmark_node_set_on_enter(
                tags,
                QStringLiteral("<h%1 id=\"%2\">").arg(level).arg(slug.toHtmlEscaped()).toUtf8().constData());
            cmark_node_set_on_exit(tags, QStringLiteral("</h%1>").arg(level).toUtf8().constData());
            while (cmark_node *child = cmark_node_first_child(heading))
                cmark_node_append_child(tags, child);
            cmark_node_append_child(heading, tags);
            unwrapInto(heading, {}, {});
        }
    }

    // Splits paragraphs of many inlines, then puts the marker between the
    // top-level blocks (after the other passes, which may replace blocks).
    void markPieces()
    {
        std::vector<cmark_node *> blocks;
        for (cmark_node *block = cmark_node_first_child(m_root); block; block = cmark_node_next(block))
            blocks.push_back(block);
        for (cmark_node *block : blocks) {
            if (cmark_node_get_type(block) == CMARK_NODE_PARAGRAPH)
                splitLongParagraph(block);
        }
        const QByteArray marker = MarkdownTools::pieceMarker().toUtf8();
        for (cmark_node *block = cmark_node_first_child(m_root); block;) {
            cmark_node *next = cmark_node_next(block);
            if (next) {
                cmark_node *separator = cmark_node_new(CMARK_NODE_CUSTOM_BLOCK);
                cmark_node_set_on_enter(separator, marker.constData());
                cmark_node_set_on_exit(separator, "");
                cmark_node_insert_after(block, separator);
            }
            block = next;
        }
    }

    static void splitLongParagraph(cmark_node *paragraph)
    {
        constexpr int maxInlines = 200;
        constexpr qsizetype maxUnits = 3000;
        int inlines = 0;
        qsizetype units = 0;
        cmark_node *current = paragraph;
        cmark_node *child = cmark_node_first_child(paragraph);
        while (child) {
            cmark_node *next = cmark_node_next(child);
            if (inlines >= maxInlines || units >= maxUnits) {
                cmark_node *piece = cmark_node_new(CMARK_NODE_PARAGRAPH);
                if (!cmark_node_insert_after(current, piece)) {
                    cmark_node_free(piece);
                    return;
                }
                current = piece;
                inlines = 0;
                units = 0;
            }
            if (current != paragraph)
                cmark_node_append_child(current, child);
            ++inlines;
            if (const char *literal = cmark_node_get_literal(child))
                units += qsizetype(strlen(literal));
            child = next;
        }
    }

    struct Quote
    {
        cmark_node *node;
        int depth;
    };

    const bool m_preview;
    const bool m_pieces;
    const bool m_safe;
    cmark_parser *m_parser = nullptr;
    cmark_node *m_root = nullptr;
    cmark_syntax_extension *m_tasklist = nullptr;
    std::vector<std::pair<cmark_node *, QString>> m_headings;
    std::vector<cmark_node *> m_texts, m_codes, m_codeBlocks, m_images, m_tasks, m_links, m_rawHtml;
    std::vector<Quote> m_quotes;
    std::vector<cmark_node *> m_flattened;
    QHash<QString, int> m_slugCounts;
};

} // namespace

QString MarkdownTools::toHtml(const QString &markdown, Flavor flavor, RawHtml rawHtml)
{
    return Renderer(flavor, rawHtml).run(markdown);
}

QString MarkdownTools::pieceMarker()
{
    return QStringLiteral("<!--dexaro:piece-->\n");
}

bool MarkdownTools::isDangerousUrl(const QString &url, bool image)
{
    // Browsers ignore leading blanks and controls and any tab or line break
    // inside a scheme ("java\tscript:"), so compare what they would read.
    QString scheme;
    for (const QChar c : url) {
        if (c.unicode() <= 0x20)
            continue;
        if (c == QLatin1Char(':'))
            break;
        scheme += c.toLower();
        if (scheme.size() > 10)
            return false;
    }
    if (scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript"))
        return true;
    if (scheme != QLatin1String("data"))
        return false;
    if (!image)
        return true;
    QString rest = url.mid(url.indexOf(QLatin1Char(':')) + 1).trimmed().toLower();
    return !rest.startsWith(QLatin1String("image/"));
}

QString MarkdownTools::headingSlug(const QString &headingText)
{
    QString slug;
    for (const char32_t c : headingText.toLower().toUcs4()) {
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c) ||
            QChar::category(c) == QChar::Punctuation_Connector || c == U'-')
            slug += QStringView(QChar::fromUcs4(c));
        else if (c == U' ')
            slug += QLatin1Char('-');
    }
    return slug;
}

} // namespace dexaro
