/*
 * Splits XML text into coloured-style spans in one forward pass, without checking that it is
 * well-formed. The result is a flat list of triples: start, end (exclusive) and kind, in text
 * order and without overlaps. Scanner::run() looks for < and &, and tag() and entity() move the
 * shared position m_at past what they read. Plain text between them gets no token.
 */
#include "core/xml/XmlSyntax.h"

namespace dexaro {
namespace {

// These numbers go into the returned list as they are, so changing one changes the output.
enum Kind { name = 0, value = 1, reference = 3, markup = 4 };

// Surrogates count as name characters because the test sees one UTF-16 unit at a time; otherwise a
// character beyond U+FFFF would split a name.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.' || c.isSurrogate();
}

class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    {}

    QList<qint32> run()
    {
        const qsizetype n = m_text.size();
        while (m_at < n) {
            const QChar c = m_text[m_at];
            if (c == u'<')
                tag();
            else if (c == u'&')
                entity();
            else
                ++m_at;
        }
        // Moves the tokens out, so a Scanner is good for one run.
        return std::move(m_tokens);
    }

private:
    void add(qsizetype start, qsizetype end, int kind)
    {
        // Drops empty spans, such as the name after a lone <.
        if (end > start)
            m_tokens << qint32(start) << qint32(end) << kind;
    }

    // Up to and including `close`, or to the end of the text.
    void through(QStringView close, int kind)
    {
        const qsizetype start = m_at;
        const qsizetype found = m_text.indexOf(close, m_at + 1);
        m_at = found < 0 ? m_text.size() : found + close.size();
        add(start, m_at, kind);
    }

    void entity()
    {
        qsizetype end = m_at + 1;
        // Looks at no more than 63 characters after the &. For &amp; at 0, end stops at 4 on the
        // semicolon and the token is 0 to 5; a bare & is stepped over as text.
        while (end < m_text.size() && end - m_at < 64 && (isNameChar(m_text[end]) || m_text[end] == u'#'))
            ++end;
        if (end < m_text.size() && m_text[end] == u';' && end > m_at + 1) {
            add(m_at, end + 1, reference);
            m_at = end + 1;
        } else {
            ++m_at;
        }
    }

    void tag()
    {
        const QStringView rest = m_text.mid(m_at);
        // Comments and CDATA must be tested before the general <! case, which would end them at
        // the first >.
        if (rest.startsWith(u"<!--"))
            return through(u"-->", markup);
        if (rest.startsWith(u"<![CDATA["))
            return through(u"]]>", markup);
        if (rest.startsWith(u"<?"))
            return through(u"?>", markup);
        if (rest.startsWith(u"<!"))
            return through(u">", markup);

        // For <a b="1"> the tokens are 0-1 markup, 1-2 name, 3-4 name, 5-8 value with its quotes,
        // and 8-9 markup; the blank and the = get none.
        const qsizetype open = m_at;
        m_at += rest.startsWith(u"</") ? 2 : 1;
        add(open, m_at, markup);
        readName();
        const qsizetype n = m_text.size();
        while (m_at < n) {
            const QChar c = m_text[m_at];
            if (c == u'>' || (c == u'/' && m_at + 1 < n && m_text[m_at + 1] == u'>')) {
                const qsizetype start = m_at;
                m_at += c == u'>' ? 1 : 2;
                add(start, m_at, markup);
                return;
            }
            if (c == u'<')
                return; // an unfinished tag: the next one starts here
            if (c == u'"' || c == u'\'') {
                const qsizetype start = m_at;
                // Jumping to the matching quote keeps a > or < inside a value from ending the tag.
                // An unclosed value runs to the end of the text.
                const qsizetype end = m_text.indexOf(c, m_at + 1);
                m_at = end < 0 ? n : end + 1;
                add(start, m_at, value);
            } else if (isNameChar(c)) {
                readName();
            } else {
                ++m_at;
            }
        }
    }

    void readName()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at]))
            ++m_at;
        add(start, m_at, name);
    }

    QStringView m_text;
    qsizetype m_at = 0;
    QList<qint32> m_tokens;
};

} // namespace

QList<qint32> XmlSyntax::tokenize(QStringView text)
{
    return Scanner(text).run();
}

} // namespace dexaro
