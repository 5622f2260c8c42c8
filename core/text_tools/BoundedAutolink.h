#pragma once

struct cmark_syntax_extension;

namespace dexaro {

// The renderer's autolink extension, with one change: before it looks for
// e-mail addresses, long text nodes are cut into pieces of a few kilobytes at
// characters no address contains. For every address it links, the extension
// copies the rest of the text node and keeps the copy until the node is done
// (up to about a thousand levels deep), so one long paragraph of addresses
// took about a kilobyte of memory per input byte. The HTML is the same: the
// pieces print as one text.
// Returns nullptr when the renderer has no autolink extension.
cmark_syntax_extension *boundedAutolinkExtension();

} // namespace dexaro
