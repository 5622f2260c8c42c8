/*
 * Turns JSON text into a tree of values held in an arena, either strictly or in a dialect that
 * also admits comments and one trailing comma. The entry points at the end build the arena, run
 * one Parser over it and return the root together with the arena. Inside, parseValue loops over
 * the values while m_frames holds the open containers and m_pending their finished children;
 * closing a container moves its children into the arena. The scanning methods share m_pos and
 * leave it just past what they read. Given a recorder, the parser also files comments by container
 * and child index.
 */
#include "core/json/JsonArena.h"
#include "core/json/JsonComments.h"
#include "core/json/JsonStringScan.h"
#include "core/json/JsonTools.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dexaro {

namespace {

// Counts containers, not values: 512 nested ones are read, and the opening bracket of the 513th
// fails even if that container is empty.
constexpr int maxDepth = 512;

// One open array or object: where its pending children start, and the key
// under which the container itself will be stored in its parent.
struct Frame
{
    bool object;
    // An index into m_pending, since a pointer would be lost when that vector grows. In [5,[6,7]]
    // the outer frame has 0 and the inner one 1, because 5 is already pending when the inner one
    // opens.
    std::size_t firstChild;
    QStringView key;
};

// Where the parser stands when it skips space; it decides which value a
// comment found there belongs to.
enum class Gap : quint8 { beforeRoot, afterRoot, afterOpen, afterChild, inMember };

// A single left-to-right pass with one character of look-ahead. Nesting is
// tracked on an explicit stack, so input cannot drive native recursion.
// The commented dialect is a separate instantiation, so strict parsing pays
// nothing for it.
template <JsonDialect dialect> class Parser
{
    static constexpr bool commented = dialect == JsonDialect::comments;

public:
    // `recorder` (commented dialect only) receives the comments; without it
    // they are skipped like whitespace.
    explicit Parser(JsonArena &arena, JsonComments *recorder = nullptr)
        : m_arena(arena)
        , m_text(arena.source())
        , m_chars(reinterpret_cast<const char16_t *>(m_text.data()))
        , m_size(m_text.size())
        , m_recorder(recorder)
    {}

    const JsonValue *parseDocument()
    {
        if (m_size > 0 && m_chars[0] == 0xFEFF)
            m_pos = 1;
        skip(Gap::beforeRoot);
        if (m_pos == m_size)
            fail(QStringLiteral("Input is empty"));
        const JsonValue *root = parseValue();
        skip(Gap::afterRoot);
        if (m_pos != m_size)
            fail(QStringLiteral("Unexpected content after JSON value"));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &description) { failAt(description, m_pos); }
    [[noreturn]] void failAt(const QString &description, qsizetype offset)
    {
        throw JsonParseException::at(description, m_text, offset);
    }

    void skipWhitespace()
    {
        while (m_pos < m_size) {
            const char16_t c = m_chars[m_pos];
            if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t')
                return;
            ++m_pos;
        }
    }

    void skip([[maybe_unused]] Gap gap)
    {
        if constexpr (commented)
            skipSpaceAndComments(gap);
        else
            skipWhitespace();
    }
    void skipSpaceAndComments(Gap gap);
    // Files one container's comments as a slice of a shared list: with 3 already in it and 2
    // arriving, the stretch gets start 3 and count 2. It runs after the container is built,
    // because the stretch holds its address.
    void keepComments(const JsonValue *container, qsizetype order, const std::vector<JsonComment> &comments)
    {
        if (comments.empty())
            return;
        std::vector<JsonComment> &all = m_recorder->inContainers;
        // The start is the list's size before the insert below, so these two steps cannot be
        // swapped.
        m_recorder->stretches.push_back(
            {order, container, qsizetype(all.size()), qsizetype(comments.size())});
        all.insert(all.end(), comments.begin(), comments.end());
    }
    void record(QStringView comment, Gap gap, bool sameLine);
    [[noreturn]] void failComma(bool inObject);

    bool at(char16_t c) const { return m_pos < m_size && m_chars[m_pos] == c; }
    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    bool atDigit() const { return m_pos < m_size && isDigit(m_chars[m_pos]); }

    const JsonValue *parseValue();
    void openContainer(bool object, QStringView key);
    const JsonValue *closeContainer(QStringView *key);
    QStringView parseString();
    const JsonValue *parseNumber();
    const JsonValue *parseLiteral();

    JsonArena &m_arena;
    const QString &m_text;
    const char16_t *m_chars;
    qsizetype m_size;
    qsizetype m_pos = 0;
    std::vector<Frame> m_frames;
    // Works as a stack: the innermost container's children are the tail from its firstChild on,
    // and a container joins its parent's children once it is closed.
    std::vector<JsonMember> m_pending; // children of all open containers
    std::u16string m_scratch;          // the decoded text of a string with escapes
    JsonComments *m_recorder;
    // Comments of the open containers by depth, when recording, with the
    // opening order of each; kept across containers so their room is reused.
    struct FrameComments
    {
        qsizetype order = 0;
        std::vector<JsonComment> comments;
    };
    std::vector<FrameComments> m_frameComments;
    // Counts empty containers too, so order numbers follow the opening brackets from 0 on: 0, 1
    // and 2 in [[],[1]].
    qsizetype m_containersOpened = 0;
    std::vector<JsonComment> m_openComments; // met after a bracket, before its frame exists
};

template <JsonDialect dialect> void Parser<dialect>::skipSpaceAndComments(Gap gap)
{
    // Once set, it holds for the rest of this call; line breaks inside a block comment do not set
    // it. Each call starts afresh, so a break before a comma does not count for a comment behind
    // that comma.
    bool newline = false;
    for (;;) {
        while (m_pos < m_size) {
            const char16_t c = m_chars[m_pos];
            if (c == u'\n' || c == u'\r')
                newline = true;
            else if (c != u' ' && c != u'\t')
                break;
            ++m_pos;
        }
        if (m_size - m_pos < 2 || m_chars[m_pos] != u'/')
            return;
        const qsizetype start = m_pos;
        if (m_chars[m_pos + 1] == u'/') {
            m_pos += 2;
            // Stops before the line break, which keeps it out of the comment and lets the next
            // round set newline.
            while (m_pos < m_size && m_chars[m_pos] != u'\n' && m_chars[m_pos] != u'\r')
                ++m_pos;
        } else if (m_chars[m_pos + 1] == u'*') {
            const qsizetype close = QStringView(m_text).indexOf(u"*/", m_pos + 2);
            if (close < 0)
                failAt(QStringLiteral("Unterminated comment"), start);
            m_pos = close + 2;
        } else {
            return; // a lone slash: the caller reports it as the character it did not expect
        }
        if (m_recorder)
            record(QStringView(m_chars + start, m_pos - start), gap, !newline);
    }
}

template <JsonDialect dialect> void Parser<dialect>::record(QStringView comment, Gap gap, bool sameLine)
{
    using Placement = JsonComment::Placement;
    switch (gap) {
    case Gap::beforeRoot:
        m_recorder->document.push_back({comment, 0, Placement::before});
        return;
    case Gap::afterRoot:
        m_recorder->document.push_back(sameLine ? JsonComment{comment, 0, Placement::after}
                                                : JsonComment{comment, 1, Placement::before});
        return;
    case Gap::afterOpen:
        // The container has no frame yet, so the comment waits here until openContainer or the
        // branch for empty containers picks it up.
        m_openComments.push_back({comment, 0, sameLine ? Placement::afterOpen : Placement::before});
        return;
    case Gap::afterChild: {
        // The child just completed is the last one pending.
        const qsizetype count = qsizetype(m_pending.size() - m_frames.back().firstChild);
        // After the 1 in [1, 2] one child is pending: a comment on the same line goes after child
        // 0, one on a later line before child 1. The count is at least 1 for a comment found here,
        // because the gap behind an opening bracket is used up as afterOpen.
        m_frameComments[m_frames.size() - 1].comments.push_back(
            sameLine ? JsonComment{comment, count - 1, Placement::after}
                     : JsonComment{comment, count, Placement::before});
        return;
    }
    case Gap::inMember:
        // Between a key and its value: moved to its own line before the member.
        m_frameComments[m_frames.size() - 1].comments.push_back(
            {comment, qsizetype(m_pending.size() - m_frames.back().firstChild), Placement::before});
        return;
    }
}

// A comma where a value or property name belongs: before any value, after
// another comma, or as a second comma before the closing bracket.
template <JsonDialect dialect> void Parser<dialect>::failComma(bool inObject)
{
    const qsizetype comma = m_pos;
    const bool first = m_pending.size() == m_frames.back().firstChild;
    // Looks past the comma just to choose the message: [1,,] has one trailing comma too many,
    // while [1,,2] lacks a value. Both messages point at the comma.
    if (!first && !inObject) {
        ++m_pos;
        JsonComments *recorder = std::exchange(m_recorder, nullptr);
        skipSpaceAndComments(Gap::afterChild);
        m_recorder = recorder;
        if (at(u']') || at(u'}'))
            failAt(QStringLiteral("Only one trailing comma is allowed"), comma);
    }
    failAt(inObject ? QStringLiteral("Expected a property before ','")
                    : QStringLiteral("Expected a value before ','"),
           comma);
}

// The outer loop starts a value or enters a container; the inner loop stores a finished value and
// goes on closing containers while closing brackets follow. A closed container is itself a
// finished value, so ]]] takes three rounds of the inner loop. Leaving that loop with break leads
// to the next child.
template <JsonDialect dialect> const JsonValue *Parser<dialect>::parseValue()
{
    QStringView key; // the member name of the value being parsed, if any
    const JsonValue *value = nullptr;

    for (;;) {
        // A value starts here.
        if (m_pos == m_size)
            fail(QStringLiteral("Unexpected end of input"));
        const char16_t c = m_chars[m_pos];
        bool entered = false;
        if (c == u'"') {
            value = m_arena.make<JsonString>(parseString());
        } else if (c == u'-' || isDigit(c)) {
            value = parseNumber();
        } else if (c == u't' || c == u'f' || c == u'n') {
            value = parseLiteral();
        } else if (c == u'[' || c == u'{') {
            const bool object = c == u'{';
            if (int(m_frames.size()) + 1 > maxDepth)
                fail(QStringLiteral("JSON is nested too deeply"));
            if constexpr (commented)
                ++m_containersOpened;
            ++m_pos;
            skip(Gap::afterOpen);
            // An empty container is finished on the spot and gets no frame, so closeContainer can
            // count on at least one child.
            if (at(object ? u'}' : u']')) {
                ++m_pos;
                value = object ? static_cast<const JsonValue *>(
                                     m_arena.make<JsonObject>(std::span<const JsonMember>()))
                               : m_arena.make<JsonArray>(std::span<const JsonValue *const>());
                if constexpr (commented) {
                    if (m_recorder) {
                        // No frame took over these comments, so they are filed here and then
                        // cleared; otherwise the next container would inherit them.
                        keepComments(value, m_containersOpened - 1, m_openComments);
                        m_openComments.clear();
                    }
                }
            } else {
                openContainer(object, key);
                entered = true;
            }
        } else {
            if constexpr (commented) {
                if (c == u',' && !m_frames.empty())
                    failComma(false);
            }
            fail(QStringLiteral("Unexpected character"));
        }

        if (!entered) {
            // A value is complete: attach it and close every container it finishes.
            for (;;) {
                if (m_frames.empty())
                    return value;
                // Has to come before the gap is skipped, since record counts the pending children
                // to place a comment.
                m_pending.push_back({key, value});
                const bool object = m_frames.back().object;
                skip(Gap::afterChild);
                if (m_pos == m_size)
                    fail(object ? QStringLiteral("Unterminated object")
                                : QStringLiteral("Unterminated array"));
                const char16_t next = m_chars[m_pos];
                if (next == u',') {
                    ++m_pos;
                    // In the strict dialect a bracket after the comma reaches the code for the
                    // next child: [1,] fails with an unexpected character and {"a":1,} for want of
                    // a quoted property name.
                    if constexpr (commented) {
                        // One trailing comma before the closing bracket.
                        skip(Gap::afterChild);
                        if (at(object ? u'}' : u']')) {
                            ++m_pos;
                            value = closeContainer(&key);
                            continue;
                        }
                    }
                    break;
                }
                if (next == (object ? u'}' : u']')) {
                    ++m_pos;
                    value = closeContainer(&key);
                    continue;
                }
                fail(object ? QStringLiteral("Expected ',' or '}'") : QStringLiteral("Expected ',' or ']'"));
            }
        }

        // The next child of the innermost container follows.
        skip(Gap::afterChild);
        // Drops the key of the previous child or of the container just entered; otherwise array
        // elements would carry a name.
        key = QStringView();
        if (m_frames.back().object) {
            if (m_pos == m_size)
                fail(QStringLiteral("Unterminated object"));
            if (m_chars[m_pos] != u'"') {
                if constexpr (commented) {
                    if (m_chars[m_pos] == u',')
                        failComma(true);
                }
                fail(QStringLiteral("Expected a quoted property name"));
            }
            key = parseString();
            skip(Gap::inMember);
            if (!at(u':'))
                fail(QStringLiteral("Expected ':' after property name"));
            ++m_pos;
            skip(Gap::inMember);
        }
    }
}

// Called once the gap behind the bracket is read and no closing bracket follows. The key is saved
// because parseValue reuses its variable for the children.
template <JsonDialect dialect> void Parser<dialect>::openContainer(bool object, QStringView key)
{
    m_frames.push_back({object, m_pending.size(), key});
    if constexpr (commented) {
        if (m_recorder) {
            if (m_frameComments.size() < m_frames.size())
                m_frameComments.emplace_back();
            FrameComments &frame = m_frameComments[m_frames.size() - 1];
            frame.order = m_containersOpened - 1;
            // The slot was emptied when its last container closed, so the swap hands over the new
            // comments and gives the old buffer back for reuse.
            frame.comments.swap(m_openComments);
            m_openComments.clear();
        }
    }
}

// Pops the innermost frame, copies its children into the arena and hands back the container's own
// key. For the inner array of [5,[6,7]] it finds 3 pending and firstChild 1, copies 2 and shrinks
// the list to 1; parseValue then adds the array as the outer one's second child.
template <JsonDialect dialect> const JsonValue *Parser<dialect>::closeContainer(QStringView *key)
{
    const Frame frame = m_frames.back();
    m_frames.pop_back();
    const std::size_t count = m_pending.size() - frame.firstChild;
    const JsonMember *children = m_pending.data() + frame.firstChild;
    const JsonValue *result;
    if (frame.object) {
        JsonMember *entries = m_arena.makeArray<JsonMember>(count);
        std::memcpy(static_cast<void *>(entries), children, count * sizeof(JsonMember));
        result = m_arena.make<JsonObject>(std::span<const JsonMember>(entries, count));
    } else {
        const JsonValue **items = m_arena.makeArray<const JsonValue *>(count);
        for (std::size_t i = 0; i < count; ++i)
            items[i] = children[i].value;
        result = m_arena.make<JsonArray>(std::span<const JsonValue *const>(items, count));
    }
    // The children pointer leads into m_pending, so shrinking has to wait until they are copied.
    m_pending.resize(frame.firstChild);
    *key = frame.key;
    if constexpr (commented) {
        if (m_recorder) {
            // The frame is already popped, so the current depth is the index of its slot.
            FrameComments &frame = m_frameComments[m_frames.size()];
            keepComments(result, frame.order, frame.comments);
            frame.comments.clear();
        }
    }
    return result;
}

// Reads a value or key whose opening quote is at m_pos. Without escapes the result is a view into
// the source text; with them the decoded text is copied into the arena, because the next string
// overwrites m_scratch.
template <JsonDialect dialect> QStringView Parser<dialect>::parseString()
{
    const qsizetype open = m_pos;
    ++m_pos;
    qsizetype runStart = m_pos;
    bool escaped = false;
    m_scratch.clear();
    // Must run before m_pos moves on. In "ab\ncd" the first call adds ab, the escape adds a line
    // feed, and the call at the closing quote adds cd.
    auto flushRun = [&] { m_scratch.append(m_chars + runStart, m_chars + m_pos); };

    for (;;) {
        // Plain characters are skipped as one run and copied whole.
        m_pos = findStringSpecial(m_chars + m_pos, m_chars + m_size) - m_chars;
        if (m_pos == m_size)
            failAt(QStringLiteral("Unterminated string"), open);
        const char16_t c = m_chars[m_pos];
        if (c == u'"') {
            QStringView result;
            if (!escaped) {
                result = QStringView(m_chars + runStart, m_pos - runStart);
            } else {
                flushRun();
                char16_t *copy = m_arena.makeArray<char16_t>(m_scratch.size());
                std::memcpy(copy, m_scratch.data(), m_scratch.size() * sizeof(char16_t));
                result = QStringView(copy, qsizetype(m_scratch.size()));
            }
            ++m_pos;
            return result;
        }
        // Whatever passes this check is taken for a backslash, so findStringSpecial must stop at
        // nothing but quotes, backslashes and control characters.
        if (c < 0x20)
            fail(QStringLiteral("Unescaped control character in string"));

        // A backslash.
        flushRun();
        escaped = true;
        const qsizetype backslash = m_pos;
        if (m_pos + 1 >= m_size)
            failAt(QStringLiteral("Unterminated string"), open);
        const char16_t letter = m_chars[m_pos + 1];
        m_pos += 2;
        switch (letter) {
        case u'"':
        case u'\\':
        case u'/':
            m_scratch.push_back(letter);
            break;
        case u'b':
            m_scratch.push_back(u'\b');
            break;
        case u'f':
            m_scratch.push_back(u'\f');
            break;
        case u'n':
            m_scratch.push_back(u'\n');
            break;
        case u'r':
            m_scratch.push_back(u'\r');
            break;
        case u't':
            m_scratch.push_back(u'\t');
            break;
        case u'u': {
            if (m_size - m_pos < 4)
                fail(QStringLiteral("Invalid \\u escape"));
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                const char16_t h = m_chars[m_pos + i];
                int digit;
                if (h >= u'0' && h <= u'9')
                    digit = h - u'0';
                else if (h >= u'a' && h <= u'f')
                    digit = h - u'a' + 10;
                else if (h >= u'A' && h <= u'F')
                    digit = h - u'A' + 10;
                else
                    fail(QStringLiteral("Invalid \\u escape"));
                // Four hex digits fill the 16 bits exactly: 0041 runs through 0, 0, 4 and 65, the
                // letter A.
                unit = char16_t(unit * 16 + digit);
            }
            m_scratch.push_back(unit);
            m_pos += 4;
            break;
        }
        default:
            failAt(QStringLiteral("Invalid escape sequence"), backslash);
        }
        runStart = m_pos;
    }
}

// Checks the number's grammar and keeps its characters as written, without converting them, so no
// precision is lost here and 1.0 stays distinct from 1.00. It stops at the first unit that does
// not fit, as in 12x, and leaves that to the caller.
template <JsonDialect dialect> const JsonValue *Parser<dialect>::parseNumber()
{
    const qsizetype start = m_pos;
    if (at(u'-'))
        ++m_pos;
    if (!atDigit())
        fail(QStringLiteral("Invalid number"));
    // A leading zero must be the whole integer part: 0.5 and 0e1 pass, 01 and -01 fail.
    if (m_chars[m_pos] == u'0') {
        ++m_pos;
        if (atDigit())
            fail(QStringLiteral("Numbers cannot have leading zeros"));
    } else {
        while (atDigit())
            ++m_pos;
    }
    if (at(u'.')) {
        ++m_pos;
        if (!atDigit())
            fail(QStringLiteral("Expected digits after decimal point"));
        while (atDigit())
            ++m_pos;
    }
    if (at(u'e') || at(u'E')) {
        ++m_pos;
        if (at(u'+') || at(u'-'))
            ++m_pos;
        if (!atDigit())
            fail(QStringLiteral("Expected digits in exponent"));
        while (atDigit())
            ++m_pos;
    }
    return m_arena.make<JsonNumber>(QStringView(m_chars + start, m_pos - start));
}

// Relies on parseValue having seen t, f or n, which lets null serve as the default. Just the
// word's own length is compared, so in truex the x is left for the caller to reject.
template <JsonDialect dialect> const JsonValue *Parser<dialect>::parseLiteral()
{
    static constexpr std::u16string_view words[] = {u"true", u"false", u"null"};
    const char16_t first = m_chars[m_pos];
    const std::u16string_view word = first == u't' ? words[0] : first == u'f' ? words[1] : words[2];
    const qsizetype length = qsizetype(word.size());
    if (m_size - m_pos < length || std::u16string_view(m_chars + m_pos, word.size()) != word)
        fail(QStringLiteral("Expected '%1'").arg(QString::fromUtf16(word.data(), length)));
    m_pos += length;
    // The three literals are shared static nodes, not arena allocations, so each true in a
    // document is the same node.
    if (first == u't')
        return &JsonBool::trueValue;
    if (first == u'f')
        return &JsonBool::falseValue;
    return &JsonNull::instance;
}

} // namespace

JsonValuePtr JsonTools::parse(const QString &text)
{
    auto arena = std::make_shared<JsonArena>(text);
    Parser<JsonDialect::strict> parser(*arena);
    const JsonValue *root = parser.parseDocument();
    return JsonValuePtr(std::move(arena), root);
}

// Accepts comments but drops them, as no recorder is passed.
JsonValuePtr JsonTools::parse(const QString &text, JsonDialect dialect)
{
    if (dialect == JsonDialect::strict)
        return parse(text);
    auto arena = std::make_shared<JsonArena>(text);
    Parser<JsonDialect::comments> parser(*arena);
    const JsonValue *root = parser.parseDocument();
    return JsonValuePtr(std::move(arena), root);
}

// Keeps the comments as well. They are views into the arena's source text, so they can be used
// only while the arena behind the returned root exists.
JsonCommentedDocument JsonTools::parseCommented(const QString &text)
{
    auto arena = std::make_shared<JsonArena>(text);
    auto comments = std::make_shared<JsonComments>();
    Parser<JsonDialect::comments> parser(*arena, comments.get());
    const JsonValue *root = parser.parseDocument();
    // Containers close inner first; the writer meets them in opening order.
    std::sort(
        comments->stretches.begin(), comments->stretches.end(),
        [](const JsonComments::Stretch &a, const JsonComments::Stretch &b) { return a.order < b.order; });
    return {JsonValuePtr(std::move(arena), root), std::move(comments)};
}

} // namespace dexaro
