#include "core/text_tools/BoundedAutolink.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>
#include <cmark-gfm/syntax_extension.h>

#include <cstring>
#include <string>
#include <vector>

namespace dexaro {
namespace {

// Pieces are cut after the first safe character past this length.
constexpr std::size_t pieceLength = 4096;
// A run this long without a safe character is no address; cut it anyway.
constexpr std::size_t longestRun = 65536;

cmark_postprocess_func originalPostprocess = nullptr;

// Characters that can be part of an address the extension links
// (name@host.domain, mailto: and xmpp: forms). Cutting after any other ASCII
// character cannot split an address, nor a UTF-8 sequence.
bool inAddress(unsigned char c)
{
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr(".+-_@:/", c) != nullptr;
}

std::vector<std::size_t> cutPoints(const char *text, std::size_t length)
{
    std::vector<std::size_t> cuts;
    std::size_t start = 0;
    while (length - start > pieceLength) {
        std::size_t at = start + pieceLength;
        while (at < length && inAddress(static_cast<unsigned char>(text[at])) &&
               (at - start < longestRun || static_cast<unsigned char>(text[at]) >= 0x80))
            ++at;
        if (at + 1 >= length)
            break;
        cuts.push_back(at + 1);
        start = at + 1;
    }
    return cuts;
}

void splitLongText(cmark_node *node)
{
    const char *literal = cmark_node_get_literal(node);
    const std::size_t length = literal ? std::strlen(literal) : 0;
    const std::vector<std::size_t> cuts = cutPoints(literal, length);
    if (cuts.empty())
        return;
    const std::string text(literal, length); // the node's own copy is replaced below
    cmark_node *previous = node;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const std::size_t end = i + 1 < cuts.size() ? cuts[i + 1] : length;
        // The extension first merges neighbouring text nodes; an empty inline
        // between the pieces keeps them apart and prints nothing.
        cmark_node *separator = cmark_node_new(CMARK_NODE_HTML_INLINE);
        cmark_node_set_literal(separator, "");
        cmark_node_insert_after(previous, separator);
        previous = separator;
        cmark_node *piece = cmark_node_new(CMARK_NODE_TEXT);
        cmark_node_set_literal(piece, text.substr(cuts[i], end - cuts[i]).c_str());
        cmark_node_insert_after(previous, piece);
        previous = piece;
    }
    cmark_node_set_literal(node, text.substr(0, cuts.front()).c_str());
}

cmark_node *boundedPostprocess(cmark_syntax_extension *extension, cmark_parser *parser, cmark_node *root)
{
    std::vector<cmark_node *> longTexts;
    cmark_iter *iter = cmark_iter_new(root);
    for (cmark_event_type event = cmark_iter_next(iter); event != CMARK_EVENT_DONE;
         event = cmark_iter_next(iter)) {
        cmark_node *node = cmark_iter_get_node(iter);
        if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == CMARK_NODE_TEXT) {
            const char *literal = cmark_node_get_literal(node);
            if (literal && std::strlen(literal) > pieceLength)
                longTexts.push_back(node);
        }
    }
    cmark_iter_free(iter);
    for (cmark_node *node : longTexts)
        splitLongText(node);
    return originalPostprocess(extension, parser, root);
}

cmark_syntax_extension *makeBoundedAutolink()
{
    cmark_gfm_core_extensions_ensure_registered();
    cmark_syntax_extension *original = cmark_find_syntax_extension("autolink");
    if (!original)
        return nullptr;
    // A copy of the registered extension, sharing its strings and lists; it
    // lives as long as the program, so nothing is freed twice.
    auto *bounded = new cmark_syntax_extension(*original);
    if (original->postprocess_func) {
        originalPostprocess = original->postprocess_func;
        bounded->postprocess_func = boundedPostprocess;
    }
    return bounded;
}

} // namespace

cmark_syntax_extension *boundedAutolinkExtension()
{
    static cmark_syntax_extension *const extension = makeBoundedAutolink();
    return extension;
}

} // namespace dexaro
