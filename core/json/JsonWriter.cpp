#include "core/io/HugePageAdvice.h"
#include "core/json/JsonKeyOrder.h"
#include "core/json/JsonStringScan.h"
#include "core/json/JsonTools.h"

#include <QHash>

#include <algorithm>
#include <numeric>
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

// Writes [begin, end) escaped, with every unit above U+007F written as \uXXXX
// too (so astral characters become surrogate pairs); returns the end. `out`
// has room for maxEscapeLength units per input unit.
char16_t *writeAsciiEscaped(const char16_t *begin, const char16_t *end, char16_t *out)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    for (; begin != end; ++begin) {
        const char16_t c = *begin;
        if (isStringSpecial(c)) {
            out = writeEscape(c, out);
        } else if (c > 0x7F) {
            *out++ = u'\\';
            *out++ = u'u';
            *out++ = hex[(c >> 12) & 0xF];
            *out++ = hex[(c >> 8) & 0xF];
            *out++ = hex[(c >> 4) & 0xF];
            *out++ = hex[c & 0xF];
        } else {
            *out++ = c;
        }
    }
    return out;
}

// Writes a tree with an explicit stack of open containers. The plain writer
// (`styled` false) is the fast path of format and minify; the styled one adds
// sorted keys, ASCII-only strings and comments.
template <bool styled> class Writer
{
public:
    Writer(const std::optional<QString> &indent, qsizetype expected, const JsonTools::Sink *sink = nullptr)
        : m_indent(indent)
        , m_out(expected, sink)
    {}
    Writer(const JsonWriteOptions &options, qsizetype expected, const JsonTools::Sink *sink = nullptr)
        : m_indent(options.indent)
        , m_out(expected, sink)
        , m_sortKeys(options.sortKeys)
        , m_ascii(options.asciiOnly)
        // Compact output has no lines to hold comments.
        , m_comments(options.indent && options.comments && !options.comments->isEmpty() ? options.comments
                                                                                        : nullptr)
    {}

    QString write(const JsonValue &root)
    {
        const std::vector<JsonComment> *documentComments = m_comments ? &m_comments->document : nullptr;
        if constexpr (styled) {
            if (documentComments) {
                for (const JsonComment &comment : *documentComments) {
                    if (comment.placement == JsonComment::Placement::before && comment.index == 0) {
                        m_out.append(comment.text);
                        m_out.append(u'\n');
                    }
                }
            }
        }
        if (writeScalarOrOpen(root)) {
            std::vector<Open> stack{open(root)};
            while (!stack.empty()) {
                Open &top = stack.back();
                const qsizetype childDepth = qsizetype(stack.size());
                // Children are written in one go until one of them opens a container.
                const JsonValue *opened = nullptr;
                while (!opened && top.next < top.count) {
                    if (top.next > 0)
                        m_out.append(u',');
                    qsizetype index = top.next;
                    if constexpr (styled) {
                        if (top.order >= 0)
                            index = m_order[size_t(top.order + top.next)];
                        if (!top.comments.empty()) {
                            if (top.next > 0)
                                writeComments(top.comments, JsonComment::Placement::after,
                                              originalIndex(top, top.next - 1), childDepth);
                            writeComments(top.comments, JsonComment::Placement::before, index, childDepth);
                        }
                    }
                    newline(childDepth);
                    const JsonValue *child;
                    if (top.object) {
                        const JsonMember &member = top.members[index];
                        writeString(member.key);
                        m_out.append(m_indent ? QLatin1StringView(": ") : QLatin1StringView(":"));
                        child = member.value;
                    } else {
                        child = top.items[index];
                    }
                    ++top.next;
                    if (writeScalarOrOpen(*child))
                        opened = child;
                }
                if (opened) {
                    stack.push_back(open(*opened)); // `top` is invalid from here on
                    continue;
                }
                if constexpr (styled) {
                    if (!top.comments.empty()) {
                        if (top.count > 0)
                            writeComments(top.comments, JsonComment::Placement::after,
                                          originalIndex(top, top.count - 1), childDepth);
                        writeComments(top.comments, JsonComment::Placement::before, top.count, childDepth);
                    }
                    if (top.order >= 0)
                        m_order.resize(size_t(top.order));
                }
                newline(childDepth - 1);
                m_out.append(top.object ? u'}' : u']');
                stack.pop_back();
            }
        }
        if constexpr (styled) {
            if (documentComments) {
                writeComments(*documentComments, JsonComment::Placement::after, 0, 0);
                writeComments(*documentComments, JsonComment::Placement::before, 1, 0);
            }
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
        bool object;
        qsizetype order = -1;                  // styled: start of the sorted indices in m_order
        std::span<const JsonComment> comments; // styled: the container's comments
    };

    qsizetype originalIndex(const Open &open, qsizetype position) const
    {
        return open.order >= 0 ? m_order[size_t(open.order + position)] : position;
    }

    Open open(const JsonValue &container)
    {
        Open result;
        if (const JsonObject *object = container.asObject())
            result = {object->entries().data(), nullptr, object->size(), 0, true, -1, {}};
        else
            result = {nullptr, container.asArray()->items().data(), container.childCount(), 0, false, -1, {}};
        if constexpr (styled) {
            if (m_sortKeys && result.members && result.count > 1) {
                result.order = qsizetype(m_order.size());
                m_order.resize(m_order.size() + size_t(result.count));
                const auto first = m_order.begin() + result.order;
                std::iota(first, m_order.end(), qsizetype(0));
                const JsonMember *members = result.members;
                std::stable_sort(first, m_order.end(), [members](qsizetype a, qsizetype b) {
                    return json::codePointLess(members[a].key, members[b].key);
                });
            }
            if (m_comments) {
                result.comments = result.count == 0 ? m_emptyComments : commentsOf(container);
                writeComments(result.comments, JsonComment::Placement::afterOpen, 0, 0);
            }
        }
        return result;
    }

    // Comments of one place: on their own lines at `depth`, or after what
    // was written last on its line. A container's comments are in source
    // order, so their indices never decrease: the place is found by bisection.
    template <typename Comments>
    void writeComments(const Comments &comments, JsonComment::Placement placement, qsizetype index,
                       qsizetype depth)
    {
        auto at = std::lower_bound(comments.begin(), comments.end(), index,
                                   [](const JsonComment &comment, qsizetype i) { return comment.index < i; });
        for (; at != comments.end() && at->index == index; ++at) {
            if (at->placement != placement)
                continue;
            if (placement == JsonComment::Placement::before)
                newline(depth);
            else
                m_out.append(u' ');
            m_out.append(at->text);
        }
    }

    // Writes a scalar or an empty container whole, or the opening bracket of a
    // container with children; returns true in the last case.
    bool writeScalarOrOpen(const JsonValue &value)
    {
        switch (value.type()) {
        case JsonValue::Type::Object:
            if (value.childCount() == 0 && !holdsComments(value)) {
                m_out.append(QLatin1StringView("{}"));
                return false;
            }
            m_out.append(u'{');
            return true;
        case JsonValue::Type::Array:
            if (value.childCount() == 0 && !holdsComments(value)) {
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

    // Called once per container, in the order they are written. In document
    // order that is the order of the stretches, followed with a cursor; with
    // sorted keys the stretches are looked up by container.
    std::span<const JsonComment> commentsOf(const JsonValue &container)
    {
        if (!m_comments)
            return {};
        if (m_sortKeys) {
            if (m_byContainer.isEmpty()) {
                for (const JsonComments::Stretch &stretch : m_comments->stretches)
                    m_byContainer.insert(stretch.container, &stretch);
            }
            const JsonComments::Stretch *stretch = m_byContainer.value(&container);
            return stretch ? m_comments->of(*stretch) : std::span<const JsonComment>();
        }
        const qsizetype order = m_containersWritten++;
        const std::vector<JsonComments::Stretch> &stretches = m_comments->stretches;
        if (m_nextStretch < stretches.size() && stretches[m_nextStretch].order == order)
            return m_comments->of(stretches[m_nextStretch++]);
        return {};
    }

    // An empty container that holds comments is written open, so they fit;
    // it is the only place comments are looked up for an empty container.
    bool holdsComments([[maybe_unused]] const JsonValue &container)
    {
        if constexpr (styled) {
            if (!m_comments || container.childCount() > 0)
                return false;
            m_emptyComments = commentsOf(container);
            return !m_emptyComments.empty();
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
            char16_t *room = m_out.room(maxEscapeLength * (sliceEnd - at) + escapeSlack);
            if constexpr (styled) {
                if (m_ascii) {
                    m_out.commit(writeAsciiEscaped(at, sliceEnd, room));
                    at = sliceEnd;
                    continue;
                }
            }
            m_out.commit(writeEscaped(at, sliceEnd, room));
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
    bool m_sortKeys = false;
    bool m_ascii = false;
    const JsonComments *m_comments = nullptr;
    std::vector<qsizetype> m_order; // sorted member indices of the open objects, innermost last
    qsizetype m_containersWritten = 0;
    size_t m_nextStretch = 0;
    QHash<const JsonValue *, const JsonComments::Stretch *> m_byContainer;
    std::span<const JsonComment> m_emptyComments;
};

bool isStyled(const JsonWriteOptions &options)
{
    return options.sortKeys || options.asciiOnly ||
           (options.indent && options.comments && !options.comments->isEmpty());
}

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
    return Writer<false>(indent, 256).write(value);
}

void JsonTools::serialize(const JsonValue &value, const std::optional<QString> &indent, const Sink &sink)
{
    Writer<false>(indent, 0, &sink).write(value);
}

QString JsonTools::format(const QString &text, const QString &indent)
{
    const JsonValuePtr document = parse(text);
    // Indented output is usually a little longer than its source.
    return Writer<false>(indent, text.size() + text.size() / 2).write(*document);
}

QString JsonTools::minify(const QString &text)
{
    const JsonValuePtr document = parse(text);
    return Writer<false>(std::nullopt, text.size()).write(*document);
}

QString JsonTools::serialize(const JsonValue &value, const JsonWriteOptions &options)
{
    if (!isStyled(options))
        return Writer<false>(options.indent, 256).write(value);
    return Writer<true>(options, 256).write(value);
}

void JsonTools::serialize(const JsonValue &value, const JsonWriteOptions &options, const Sink &sink)
{
    if (!isStyled(options))
        Writer<false>(options.indent, 0, &sink).write(value);
    else
        Writer<true>(options, 0, &sink).write(value);
}

QString JsonTools::format(const QString &text, const JsonFormatOptions &options)
{
    JsonWriteOptions writeOptions{options.indent, options.sortKeys, options.asciiOnly, nullptr};
    JsonCommentedDocument document;
    if (options.dialect == JsonDialect::comments && options.indent) {
        document = parseCommented(text);
        writeOptions.comments = document.comments.get();
    } else {
        document.root = parse(text, options.dialect);
    }
    // Indented output is usually a little longer than its source.
    const qsizetype expected = options.indent ? text.size() + text.size() / 2 : text.size();
    if (!isStyled(writeOptions))
        return Writer<false>(writeOptions.indent, expected).write(*document.root);
    return Writer<true>(writeOptions, expected).write(*document.root);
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
