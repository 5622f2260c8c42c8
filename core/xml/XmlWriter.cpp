/*
 * Turns a libxml2 tree back into text by walking it recursively and appending to a single buffer,
 * so the order of calls is the order of the output. The top level is written node by node, and
 * elements recurse into their children. Each element decides whether its whitespace is layout,
 * which may be replaced, or content, which must stay; once it is content, that holds for the whole
 * subtree. The buffer is moved out at the end, so one Writer serves one document.
 */
#include "core/xml/XmlWriter.h"

#include <libxml/tree.h>

#include <QList>

namespace dexaro {
namespace {

// Reads up to the terminating zero; null gives an empty string, so absent content adds nothing to
// the output.
QString utf8(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Escapes for text content; a carriage return survives only as a reference.
void appendText(QString &out, const QString &text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        // Escaped everywhere, because the sequence that closes a CDATA section may not appear in
        // plain text.
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '\r':
            out += QStringLiteral("&#13;");
            break;
        case '"':
            out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        // A parser turns a literal line feed or tab inside an attribute value into a space, so
        // there both are written as references; in text they stay as they are.
        case '\n':
            out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n");
            break;
        case '\t':
            out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t");
            break;
        default:
            out += c;
        }
    }
}

// A null namespace and a default namespace, which has no prefix, both give the bare name.
QString qualifiedName(const xmlNs *ns, const xmlChar *name)
{
    if (ns && ns->prefix)
        return utf8(ns->prefix) + QLatin1Char(':') + utf8(name);
    return utf8(name);
}

// Only the four XML whitespace characters count, so a no-break space is text. A CDATA section is
// not blank even if it holds nothing but spaces.
bool isBlank(const xmlNode *node)
{
    if (node->type != XML_TEXT_NODE)
        return false;
    for (const xmlChar *c = node->content; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    return true;
}

// Element-only content: nothing but elements, comments, processing
// instructions and whitespace, which may then be re-indented. Whitespace
// alone is text.
bool holdsOnlyMarkup(const xmlNode *element)
{
    // Stays false when only whitespace is found, so an element holding a single space keeps it.
    // One text node with a visible character is enough to make the whole content mixed.
    bool markup = false;
    for (const xmlNode *child = element->children; child; child = child->next) {
        switch (child->type) {
        case XML_ELEMENT_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            markup = true;
            break;
        case XML_TEXT_NODE:
            if (!isBlank(child))
                return false;
            break;
        default:
            return false; // CDATA, entity references
        }
    }
    return markup;
}

class Writer
{
public:
    Writer(const std::optional<QString> &indent, bool keepComments)
        : m_indent(indent)
        , m_keepComments(keepComments)
    {}

    QString write(xmlDoc *document, const QString &declaration)
    {
        m_out += declaration;
        for (xmlNode *node = document->children; node; node = node->next) {
            // Skipped before the line break is added, so a dropped comment leaves no empty line
            // behind.
            if (node->type == XML_COMMENT_NODE && !m_keepComments)
                continue;
            // The break goes before a node, not after it, so output without a declaration does not
            // start with an empty line.
            if (!m_out.isEmpty() && m_indent)
                m_out += QLatin1Char('\n');
            if (node->type == XML_DTD_NODE)
                doctype(document, node);
            else
                this->node(node, 0, false);
        }
        if (m_indent)
            m_out += QLatin1Char('\n');
        return std::move(m_out);
    }

private:
    void doctype(xmlDoc *document, xmlNode *node)
    {
        // libxml2's own writer knows every declaration an internal subset may hold.
        xmlBufferPtr buffer = xmlBufferCreate();
        xmlNodeDump(buffer, document, node, 0, 0);
        // Copies the text into the output before the buffer that owns it is freed.
        m_out += QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                                   xmlBufferLength(buffer));
        xmlBufferFree(buffer);
    }

    // Dereferences m_indent, so callers must have checked that an indent is set.
    void newLine(int depth)
    {
        m_out += QLatin1Char('\n');
        for (int i = 0; i < depth; ++i)
            m_out += *m_indent;
    }

    // `verbatim`: inside content whose whitespace counts.
    void node(xmlNode *node, int depth, bool verbatim)
    {
        switch (node->type) {
        case XML_ELEMENT_NODE:
            element(node, depth, verbatim);
            break;
        case XML_TEXT_NODE:
            appendText(m_out, utf8(node->content), false);
            break;
        case XML_CDATA_SECTION_NODE:
            m_out += QStringLiteral("<![CDATA[") + utf8(node->content) + QStringLiteral("]]>");
            break;
        // Writes the name only and does not descend into the node, which keeps the reference
        // unexpanded.
        case XML_ENTITY_REF_NODE:
            m_out += QLatin1Char('&') + utf8(node->name) + QLatin1Char(';');
            break;
        case XML_COMMENT_NODE:
            if (m_keepComments)
                m_out += QStringLiteral("<!--") + utf8(node->content) + QStringLiteral("-->");
            break;
        case XML_PI_NODE:
            m_out += QStringLiteral("<?") + utf8(node->name);
            // The separating space is written only when there is content to separate.
            if (node->content && *node->content)
                m_out += QLatin1Char(' ') + utf8(node->content);
            m_out += QStringLiteral("?>");
            break;
        default:
            break;
        }
    }

    // xml:space="preserve" on the element or the nearest ancestor that sets it.
    static bool preserves(xmlNode *element) { return xmlNodeGetSpacePreserve(element) == 1; }

    // libxml2 keeps namespace declarations apart from the ordinary attributes, so they are written
    // first, wherever they stood in the source.
    void attributes(xmlNode *element)
    {
        for (xmlNs *ns = element->nsDef; ns; ns = ns->next) {
            m_out += ns->prefix ? QStringLiteral(" xmlns:") + utf8(ns->prefix) : QStringLiteral(" xmlns");
            m_out += QStringLiteral("=\"");
            appendText(m_out, utf8(ns->href), true);
            m_out += QLatin1Char('"');
        }
        for (xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
            m_out += QLatin1Char(' ') + qualifiedName(attribute->ns, attribute->name) + QStringLiteral("=\"");
            // A value is a list of text and entity reference nodes; writing them in turn keeps
            // references inside attributes as well.
            for (xmlNode *part = attribute->children; part; part = part->next) {
                if (part->type == XML_ENTITY_REF_NODE)
                    m_out += QLatin1Char('&') + utf8(part->name) + QLatin1Char(';');
                else
                    appendText(m_out, utf8(part->content), true);
            }
            m_out += QLatin1Char('"');
        }
    }

    bool dropped(const xmlNode *child) const { return child->type == XML_COMMENT_NODE && !m_keepComments; }

    void element(xmlNode *element, int depth, bool verbatim)
    {
        const QString name = qualifiedName(element->ns, element->name);
        m_out += QLatin1Char('<') + name;
        attributes(element);
        // True when whitespace must be kept: inherited from the parent, asked for by xml:space, or
        // because the element holds text or nothing that counts as markup.
        const bool inner = verbatim || preserves(element) || !holdsOnlyMarkup(element);
        // In element-only content the whitespace goes, so only markup counts.
        QList<xmlNode *> children;
        for (xmlNode *child = element->children; child; child = child->next)
            if (!dropped(child) && (inner || !isBlank(child)))
                children.append(child);
        // Tests what is left after filtering, so an element whose only content was a dropped
        // comment and layout whitespace also closes itself.
        if (children.isEmpty()) {
            m_out += QStringLiteral("/>");
            return;
        }
        m_out += QLatin1Char('>');
        for (xmlNode *child : children) {
            if (!inner && m_indent)
                newLine(depth + 1);
            // Passing `inner` down keeps an element nested in mixed content from being indented,
            // which would add whitespace to the text around it.
            node(child, depth + 1, inner);
        }
        if (!inner && m_indent)
            newLine(depth);
        m_out += QStringLiteral("</") + name + QLatin1Char('>');
    }

    // Unset means no line breaks at all; a set but empty string still breaks lines, only without
    // indentation.
    std::optional<QString> m_indent;
    bool m_keepComments;
    QString m_out;
};

} // namespace

QString xmlDeclaration(const QString &source)
{
    QStringView text(source);
    // A leading byte order mark would hide the declaration, and it is not copied to the output.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    // Whitespace must follow the five characters, otherwise a processing instruction such as
    // xml-stylesheet would pass for a declaration. The size check comes first because it guards
    // the index.
    if (!text.startsWith(u"<?xml") || text.size() < 6 || !text[5].isSpace())
        return {};
    const qsizetype end = text.indexOf(u"?>");
    return end < 0 ? QString() : text.left(end + 2).toString();
}

QString writeXml(xmlDoc *document, const QString &declaration, const std::optional<QString> &indent,
                 bool keepComments)
{
    return Writer(indent, keepComments).write(document, declaration);
}

} // namespace dexaro
