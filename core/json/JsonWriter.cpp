#include "core/json/HugePageAdvice.h"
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

template <class Buffer> void escapeRunsInto(QStringView text, Buffer &buffer)
{
    static constexpr char hex[] = "0123456789abcdef";
    const char16_t *const chars = text.utf16();
    const char16_t *const end = chars + text.size();
    const char16_t *runStart = chars;
    for (const char16_t *at = findStringSpecial(chars, end); at != end; at = findStringSpecial(at + 1, end)) {
        const char16_t c = *at;
        buffer.append(QStringView(runStart, at));
        switch (c) {
        case u'\b':
            buffer.append(QLatin1StringView("\\b"));
            break;
        case u'\t':
            buffer.append(QLatin1StringView("\\t"));
            break;
        case u'\n':
            buffer.append(QLatin1StringView("\\n"));
            break;
        case u'\f':
            buffer.append(QLatin1StringView("\\f"));
            break;
        case u'\r':
            buffer.append(QLatin1StringView("\\r"));
            break;
        case u'"':
            buffer.append(QLatin1StringView("\\\""));
            break;
        case u'\\':
            buffer.append(QLatin1StringView("\\\\"));
            break;
        default: {
            const char code[] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
            buffer.append(QLatin1StringView(code, 6));
        }
        }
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

    void writeString(QStringView text)
    {
        // One scan: a text without escapes is appended as one run.
        m_out.append(u'"');
        escapeRunsInto(text, m_out);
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
