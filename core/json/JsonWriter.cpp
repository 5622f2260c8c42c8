#include "core/io/HugePageAdvice.h"
#include "core/json/JsonStringScan.h"
#include "core/json/JsonTools.h"

#include <vector>

namespace dexaro {

namespace {

// Output text with a raw write cursor. Without a sink it grows geometrically
// and is cut to size once at the end; with a sink it keeps a fixed size and
// hands each full buffer to the sink.
class TextBuffer
{
public:
    TextBuffer(qsizetype expected, const JsonTools::Sink *sink)
        : m_sink(sink)
    {
        grow(std::max<qsizetype>(sink ? sinkChunk : expected, 64));
    }

    void append(QStringView text)
    {
        reserveMore(text.size());
        std::copy(text.begin(), text.end(), m_cursor);
        m_cursor += text.size();
    }
    void append(char16_t c)
    {
        reserveMore(1);
        *m_cursor++ = QChar(c);
    }
    void append(QLatin1StringView text)
    {
        reserveMore(text.size());
        for (char c : text)
            *m_cursor++ = QChar::fromLatin1(c);
    }

    // Room for `count` units at the cursor, to be written directly and then
    // handed to commit() with the end of what was written.
    char16_t *room(qsizetype count)
    {
        reserveMore(count);
        return reinterpret_cast<char16_t *>(m_cursor);
    }
    void commit(char16_t *end) { m_cursor = reinterpret_cast<QChar *>(end); }

    QString take()
    {
        if (m_sink) {
            flush();
            return QString();
        }
        m_text.truncate(m_cursor - m_text.constData());
        m_cursor = nullptr;
        return std::move(m_text);
    }

private:
    void reserveMore(qsizetype count)
    {
        const qsizetype used = m_cursor - m_text.constData();
        if (used + count <= m_text.size())
            return;
        if (!m_sink) {
            grow(std::max(m_text.size() * 2, used + count));
            return;
        }
        flush();
        if (count > m_text.size())
            grow(count);
    }
    void flush()
    {
        const qsizetype used = m_cursor - m_text.constData();
        if (used > 0)
            (*m_sink)(QStringView(m_text.constData(), used));
        m_cursor = m_text.data();
    }
    void grow(qsizetype size)
    {
        const qsizetype used = m_cursor ? m_cursor - m_text.constData() : 0;
        m_text.resize(size);
        m_cursor = m_text.data() + used;
        if (size >= largeText)
            adviseHugePages(m_cursor, std::size_t(size - used) * sizeof(QChar));
    }

    static constexpr qsizetype sinkChunk = 256 * 1024;
    static constexpr qsizetype largeText = 2 * 1024 * 1024;

    const JsonTools::Sink *m_sink;
    QString m_text;
    QChar *m_cursor = nullptr;
};

// The longest escaped form of one code unit: \u001f.
constexpr qsizetype maxEscapeLength = 6;
// Room copyUntilStringSpecial may write past what it copies.
constexpr qsizetype escapeSlack = 8;

// Writes the escape sequence of a special unit at `out`; returns its end.
char16_t *writeEscape(char16_t c, char16_t *out)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    *out++ = u'\\';
    switch (c) {
    case u'\b':
        *out++ = u'b';
        break;
    case u'\t':
        *out++ = u't';
        break;
    case u'\n':
        *out++ = u'n';
        break;
    case u'\f':
        *out++ = u'f';
        break;
    case u'\r':
        *out++ = u'r';
        break;
    case u'"':
    case u'\\':
        *out++ = c;
        break;
    default:
        *out++ = u'u';
        *out++ = u'0';
        *out++ = u'0';
        *out++ = hex[(c >> 4) & 0xF];
        *out++ = hex[c & 0xF];
    }
    return out;
}

// Writes [begin, end) escaped at `out`, which has room for maxEscapeLength
// units per input unit plus escapeSlack; returns the end of what was written.
char16_t *writeEscaped(const char16_t *begin, const char16_t *end, char16_t *out)
{
    for (;;) {
        copyUntilStringSpecial(begin, end, out);
        if (begin == end)
            return out;
        out = writeEscape(*begin++, out);
    }
}

// Appends the escaped text to a QString: plain runs whole, then each escape.
void escapeRunsInto(QStringView text, QString &buffer)
{
    const char16_t *const end = text.utf16() + text.size();
    const char16_t *runStart = text.utf16();
    for (const char16_t *at = findStringSpecial(runStart, end); at != end;
         at = findStringSpecial(at + 1, end)) {
        char16_t escape[maxEscapeLength];
        buffer.append(QStringView(runStart, at));
        buffer.append(QStringView(escape, writeEscape(*at, escape)));
        runStart = at + 1;
    }
    buffer.append(QStringView(runStart, end));
}

// Writes a tree with an explicit stack of open containers.
class Writer
{
public:
    Writer(const std::optional<QString> &indent, qsizetype expected, const JsonTools::Sink *sink = nullptr)
        : m_indent(indent)
        , m_out(expected, sink)
    {}

    QString write(const JsonValue &root)
    {
        if (!writeScalarOrOpen(root))
            return m_out.take();
        std::vector<Open> stack{open(root)};
        while (!stack.empty()) {
            Open &top = stack.back();
            const qsizetype childDepth = qsizetype(stack.size());
            // Children are written in one go until one of them opens a container.
            const JsonValue *opened = nullptr;
            while (!opened && top.next < top.count) {
                if (top.next > 0)
                    m_out.append(u',');
                newline(childDepth);
                const JsonValue *child;
                if (top.members) {
                    const JsonMember &member = top.members[top.next];
                    writeString(member.key);
                    m_out.append(m_indent ? QLatin1StringView(": ") : QLatin1StringView(":"));
                    child = member.value;
                } else {
                    child = top.items[top.next];
                }
                ++top.next;
                if (writeScalarOrOpen(*child))
                    opened = child;
            }
            if (opened) {
                stack.push_back(open(*opened)); // `top` is invalid from here on
                continue;
            }
            newline(childDepth - 1);
            m_out.append(top.members ? u'}' : u']');
            stack.pop_back();
        }
        return m_out.take();
    }

private:
    // A container being written: its children and the next one to write.
    struct Open
    {
        const JsonMember *members;     // set for an object
        const JsonValue *const *items; // set for an array
        qsizetype count;
        qsizetype next;
    };

    static Open open(const JsonValue &container)
    {
        if (const JsonObject *object = container.asObject())
            return {object->entries().data(), nullptr, object->size(), 0};
        const JsonArray *array = container.asArray();
        return {nullptr, array->items().data(), array->size(), 0};
    }

    // Writes a scalar or an empty container whole, or the opening bracket of a
    // container with children; returns true in the last case.
    bool writeScalarOrOpen(const JsonValue &value)
    {
        switch (value.type()) {
        case JsonValue::Type::Object:
            if (value.childCount() == 0) {
                m_out.append(QLatin1StringView("{}"));
                return false;
            }
            m_out.append(u'{');
            return true;
        case JsonValue::Type::Array:
            if (value.childCount() == 0) {
                m_out.append(QLatin1StringView("[]"));
                return false;
            }
            m_out.append(u'[');
            return true;
        case JsonValue::Type::String:
            writeString(value.asString()->value());
            return false;
        case JsonValue::Type::Number:
            m_out.append(value.asNumber()->text());
            return false;
        case JsonValue::Type::Bool:
            m_out.append(value.asBool()->value() ? QLatin1StringView("true") : QLatin1StringView("false"));
            return false;
        case JsonValue::Type::Null:
            m_out.append(QLatin1StringView("null"));
            return false;
        }
        return false;
    }

    // Escapes straight into the buffer, a slice at a time, each slice given
    // room for its longest escaped form so no write inside it checks space.
    void writeString(QStringView text)
    {
        static constexpr qsizetype slice = 4096;
        m_out.append(u'"');
        const char16_t *at = text.utf16();
        const char16_t *const end = at + text.size();
        while (at != end) {
            const char16_t *sliceEnd = at + std::min<qsizetype>(end - at, slice);
            m_out.commit(
                writeEscaped(at, sliceEnd, m_out.room(maxEscapeLength * (sliceEnd - at) + escapeSlack)));
            at = sliceEnd;
        }
        m_out.append(u'"');
    }

    void newline(qsizetype depth)
    {
        if (!m_indent)
            return;
        while (qsizetype(m_newlines.size()) <= depth) {
            const qsizetype k = qsizetype(m_newlines.size());
            m_newlines.push_back(QLatin1Char('\n') + m_indent->repeated(k));
        }
        m_out.append(m_newlines[size_t(depth)]);
    }

    const std::optional<QString> &m_indent;
    TextBuffer m_out;
    std::vector<QString> m_newlines;
};

} // namespace

bool JsonTools::needsEscape(QStringView text)
{
    const char16_t *end = text.utf16() + text.size();
    return findStringSpecial(text.utf16(), end) != end;
}

void JsonTools::escapeInto(QStringView text, QString &buffer)
{
    escapeRunsInto(text, buffer);
}

QString JsonTools::escape(const QString &text)
{
    if (!needsEscape(text))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8 + 16);
    escapeRunsInto(text, result);
    return result;
}

QString JsonTools::serialize(const JsonValue &value, const std::optional<QString> &indent)
{
    return Writer(indent, 256).write(value);
}

void JsonTools::serialize(const JsonValue &value, const std::optional<QString> &indent, const Sink &sink)
{
    Writer(indent, 0, &sink).write(value);
}

QString JsonTools::format(const QString &text, const QString &indent)
{
    const JsonValuePtr document = parse(text);
    // Indented output is usually a little longer than its source.
    return Writer(indent, text.size() + text.size() / 2).write(*document);
}

QString JsonTools::minify(const QString &text)
{
    const JsonValuePtr document = parse(text);
    return Writer(std::nullopt, text.size()).write(*document);
}

QString JsonTools::unescape(const QString &text)
{
    QString literal = text;
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        literal = QLatin1Char('"') + text + QLatin1Char('"');
    const JsonValuePtr document = parse(literal);
    return document->asString()->toString();
}

} // namespace dexaro
