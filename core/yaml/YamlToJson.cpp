// YAML text to JSON text, straight from libfyaml's events: no YAML tree is
// built. An anchored node keeps the JSON it produced, and an alias appends
// that text again, so aliases cost their expanded size, which is bounded.
#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/yaml/YamlEventStream.h"
#include "core/yaml/YamlScalar.h"
#include "core/yaml/YamlTools.h"
#include "core/yaml/YamlWarnings.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <libfyaml.h>

namespace dexaro {
namespace {

const QString coreTagPrefix = QStringLiteral("tag:yaml.org,2002:");

// Shortens a core tag for messages, so the int tag is shown as !!int; other tags are shown whole.
QString shownTag(const QString &tag)
{
    return tag.startsWith(coreTagPrefix) ? QStringLiteral("!!") + tag.mid(coreTagPrefix.size()) : tag;
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    JsonTools::escapeInto(text, out);
    out += QLatin1Char('"');
    return out;
}

// Never returns, so callers use it as a guard: alias() reads the found entry right after such a
// check.
[[noreturn]] void failAt(const QString &description, YamlPosition where)
{
    throw ToolException(description + QStringLiteral(" at ") + where.text());
}

// What is kept of a finished node for later aliases: `json` is used where a value is expected,
// `scalarText` where a key is. A collection has no scalarText, and its JSON text serves as the key
// instead.
struct Anchor
{
    QString json;
    std::optional<QString> scalarText; // what the node means as a key
};

// State of one open collection, pushed by beginCollection() and popped by endCollection().
struct Frame
{
    bool mapping = false;
    bool isKey = false;       // this collection is itself a mapping key
    bool expectingKey = true; // mappings only
    // Finished items of a sequence, or keys already written of a mapping. Above zero, the next one
    // needs a comma before it.
    qsizetype count = 0;
    qsizetype start = 0; // where its JSON begins in the output
    QString anchor;
    YamlPosition where;
    // Keys seen so far, kept to refuse duplicates.
    QSet<QString> keys;
};

// Appends JSON to one output string as the events arrive, with a stack of frames for the open
// collections. A node in value position is written between beginValue() and endValue(); one in key
// position goes through addKey(). These three keep the commas and the turn between key and value
// right, so new code that writes a node must use them too.
class Converter
{
public:
    explicit Converter(const QString &yaml)
        : m_events(yaml)
    {}

    YamlConversion run(const std::optional<QString> &indent);

private:
    // False at the top level and inside a sequence, where each node is a value.
    bool inKeyPosition() const
    {
        return !m_stack.isEmpty() && m_stack.last().mapping && m_stack.last().expectingKey;
    }
    void beginValue();
    void endValue();
    void addKey(const QString &key, YamlPosition where);
    void checkTag(fy_token *tag, const QString &expected, YamlPosition where);
    void scalar(fy_event *event);
    void alias(fy_event *event);
    void beginCollection(fy_token *anchor, fy_token *tag, bool mapping, YamlPosition where);
    void endCollection();
    QString scalarJson(fy_event *event, YamlPosition where);
    QString numberJson(const QString &text, yamlscalar::Kind kind, YamlPosition where);

    YamlEventStream m_events;
    QString m_out;
    QList<Frame> m_stack;
    // Finished anchors by name; a name defined again replaces the earlier entry.
    QHash<QString, Anchor> m_anchors;
    // Anchors of collections that are still open, so that an alias inside its own node is caught.
    QSet<QString> m_openAnchors;
    YamlWarnings m_warnings;
    // Running total for the whole input, not reset between documents.
    qsizetype m_aliasCharacters = 0;
    int m_documents = 0;
};

YamlConversion Converter::run(const std::optional<QString> &indent)
{
    while (fy_event *event = m_events.next()) {
        switch (event->type) {
        case FYET_DOCUMENT_START:
            // Documents are joined with commas as they come and bracketed only at the end, when
            // their number is known: 1 and 2 give "1,2", then "[1,2]".
            if (m_documents++ > 0)
                m_out += QLatin1Char(',');
            // Anchors belong to their document.
            m_anchors.clear();
            break;
        case FYET_SCALAR:
            scalar(event);
            break;
        case FYET_ALIAS:
            alias(event);
            break;
        case FYET_SEQUENCE_START:
            beginCollection(event->sequence_start.anchor, event->sequence_start.tag, false,
                            YamlEventStream::position(event->sequence_start.sequence_start));
            break;
        case FYET_MAPPING_START:
            beginCollection(event->mapping_start.anchor, event->mapping_start.tag, true,
                            YamlEventStream::position(event->mapping_start.mapping_start));
            break;
        case FYET_SEQUENCE_END:
        case FYET_MAPPING_END:
            endCollection();
            break;
        default:
            break;
        }
    }
    if (m_documents == 0)
        throw ToolException(QStringLiteral("The input holds no YAML document."));
    if (m_documents > 1)
        m_out = QLatin1Char('[') + m_out + QLatin1Char(']');
    YamlConversion result;
    result.text = indent ? JsonTools::format(m_out, *indent) : m_out;
    result.warnings = m_warnings.lines();
    return result;
}

// Writes the comma between sequence items only. In a mapping the comma comes from addKey(), and
// between documents from run().
void Converter::beginValue()
{
    if (!m_stack.isEmpty() && !m_stack.last().mapping && m_stack.last().count > 0)
        m_out += QLatin1Char(',');
}

// Tells the parent that a value is complete: a mapping expects a key next, a sequence has one more
// item. A top-level value has no parent to update.
void Converter::endValue()
{
    if (m_stack.isEmpty())
        return;
    Frame &parent = m_stack.last();
    if (parent.mapping)
        parent.expectingKey = true;
    else
        ++parent.count;
}

// Keys are compared by their text, so 1 and "1" in the same mapping are duplicates, just as they
// would be the same name in JSON. Clearing expectingKey makes the next node this key's value.
void Converter::addKey(const QString &key, YamlPosition where)
{
    Frame &frame = m_stack.last();
    if (frame.keys.contains(key))
        failAt(QStringLiteral("Duplicate key %1").arg(quoted(key)), where);
    frame.keys.insert(key);
    if (frame.count++ > 0)
        m_out += QLatin1Char(',');
    m_out += quoted(key);
    m_out += QLatin1Char(':');
    frame.expectingKey = false;
    if (key == QLatin1String("<<"))
        m_warnings.add(
            QStringLiteral("merge"),
            QStringLiteral("Merge keys (<<) are not part of YAML 1.2: \"<<\" was kept as an ordinary key"),
            where);
}

void Converter::checkTag(fy_token *tag, const QString &expected, YamlPosition where)
{
    if (!tag)
        return;
    const QString full = YamlEventStream::text(tag);
    if (full == QLatin1String("!") || full == coreTagPrefix + expected)
        return;
    // The tag is part of the warning's kind, so each different tag gets a line of its own.
    m_warnings.add(
        QStringLiteral("tag ") + full,
        QStringLiteral("The tag %1 is not part of the YAML core schema: the value was converted as if "
                       "it had no tag")
            .arg(shownTag(full)),
        where);
}

// `kind` must be one of the number kinds. Values without a JSON number come back as quoted strings
// with a warning, so the result can be written as it is.
QString Converter::numberJson(const QString &text, yamlscalar::Kind kind, YamlPosition where)
{
    using yamlscalar::Kind;
    if (kind == Kind::infinity || kind == Kind::notANumber) {
        m_warnings.add(
            QStringLiteral("nonfinite"),
            QStringLiteral("JSON has no number for %1: it was written as the string \"%1\"").arg(text),
            where);
        return quoted(text);
    }
    const QString number = yamlscalar::jsonNumber(text, kind);
    // An empty result is the sign that the number is too long to write out.
    if (number.isEmpty()) {
        m_warnings.add(QStringLiteral("long"),
                       QStringLiteral("A number of more than 10,000 digits was written as a string"), where);
        return quoted(text);
    }
    return number;
}

// A core tag decides before the style does: !!int "12" becomes the number 12 although it is
// quoted. Without a tag, only plain scalars are resolved and all other styles are strings.
QString Converter::scalarJson(fy_event *event, YamlPosition where)
{
    using yamlscalar::Kind;
    const QString text = YamlEventStream::text(event->scalar.value);
    const bool plain = fy_token_scalar_style(event->scalar.value) == FYSS_PLAIN;
    const QString tag = event->scalar.tag ? YamlEventStream::text(event->scalar.tag) : QString();
    const Kind kind = plain ? yamlscalar::resolve(text) : Kind::string;

    auto misfit = [&](const QString &json) {
        m_warnings.add(
            QStringLiteral("misfit ") + tag,
            QStringLiteral("A value that is not of its tag %1 was kept as a string").arg(shownTag(tag)),
            where);
        return json;
    };
    if (tag == QLatin1String("!") || tag == coreTagPrefix + QLatin1String("str"))
        return quoted(text);
    // The tag alone decides here; the text is not looked at.
    if (tag == coreTagPrefix + QLatin1String("null"))
        return QStringLiteral("null");
    if (tag == coreTagPrefix + QLatin1String("bool")) {
        const Kind asPlain = yamlscalar::resolve(text);
        if (asPlain != Kind::boolean)
            return misfit(quoted(text));
        // A core boolean is a spelling of true or false, so its first letter is enough and the
        // text cannot be empty.
        return text.at(0).toLower() == u't' ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (tag == coreTagPrefix + QLatin1String("int") || tag == coreTagPrefix + QLatin1String("float")) {
        // Resolved afresh, because `kind` is string for a quoted scalar.
        const Kind asPlain = yamlscalar::resolve(text);
        const bool isInt = asPlain == Kind::decimal || asPlain == Kind::octal || asPlain == Kind::hexadecimal;
        const bool isFloat =
            isInt || asPlain == Kind::floating || asPlain == Kind::infinity || asPlain == Kind::notANumber;
        // An integer also fits !!float, but not the other way round: !!float 3 gives 3, while
        // !!int 3.5 is kept as the string "3.5".
        if (tag.endsWith(QLatin1String(":int")) ? !isInt : !isFloat)
            return misfit(quoted(text));
        return numberJson(text, asPlain, where);
    }
    // The core scalar tags have returned by now. Other tags get their warning here, except that
    // checkTag() lets some pass, and the value is then converted by its style and text.
    if (!tag.isEmpty())
        checkTag(event->scalar.tag, QString(), where);

    switch (kind) {
    case Kind::null:
        return QStringLiteral("null");
    case Kind::boolean:
        return text.at(0).toLower() == u't' ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::string:
        return quoted(text);
    default:
        return numberJson(text, kind, where);
    }
}

void Converter::scalar(fy_event *event)
{
    const YamlPosition where = YamlEventStream::position(event->scalar.value);
    const QString anchor = event->scalar.anchor ? YamlEventStream::text(event->scalar.anchor) : QString();
    if (inKeyPosition()) {
        // A key is its text as written: JSON keys are strings.
        const QString text = YamlEventStream::text(event->scalar.value);
        // The typed JSON is needed only if an alias may use this key as a value: after "&a 1: x",
        // the line "b: *a" gives the number 1, though the key itself is "1".
        if (!anchor.isEmpty())
            m_anchors.insert(anchor, {scalarJson(event, where), text});
        addKey(text, where);
        return;
    }
    beginValue();
    const QString json = scalarJson(event, where);
    if (!anchor.isEmpty())
        m_anchors.insert(anchor, {json, YamlEventStream::text(event->scalar.value)});
    m_out += json;
    endValue();
}

void Converter::alias(fy_event *event)
{
    const QString name = YamlEventStream::text(event->alias.anchor);
    const YamlPosition where = YamlEventStream::position(event->alias.anchor);
    // Comes before the lookup, since an earlier finished node may have had the same name and would
    // otherwise be used in place of the open one.
    if (m_openAnchors.contains(name))
        failAt(QStringLiteral("The alias *%1 refers to a node that contains it").arg(name), where);
    const auto found = m_anchors.constFind(name);
    if (found == m_anchors.cend())
        failAt(QStringLiteral("The alias *%1 has no anchor &%1 before it").arg(name), where);
    const Anchor &anchor = *found;
    if (inKeyPosition()) {
        if (!anchor.scalarText)
            m_warnings.add(
                QStringLiteral("complex key"),
                QStringLiteral("A key that is a mapping or a sequence was written as its JSON text"), where);
        addKey(anchor.scalarText.value_or(anchor.json), where);
        return;
    }
    // Counted before the text is appended, so the limit holds for the output too. Stored JSON
    // already has its inner aliases expanded: ten aliases to a text of 1,000 characters add
    // 10,000, however short the YAML was.
    m_aliasCharacters += anchor.json.size();
    if (m_aliasCharacters > YamlTools::aliasExpansionLimit)
        failAt(
            QStringLiteral("The aliases expand to more than %1 characters, which looks like an alias bomb; "
                           "stopped")
                .arg(QLocale(QLocale::English).toString(YamlTools::aliasExpansionLimit)),
            where);
    beginValue();
    m_out += anchor.json;
    endValue();
}

void Converter::beginCollection(fy_token *anchor, fy_token *tag, bool mapping, YamlPosition where)
{
    // With maxDepth collections open, the next one is refused before anything is written for it.
    if (m_stack.size() >= YamlTools::maxDepth)
        failAt(QStringLiteral("The YAML is nested more than %1 levels deep").arg(YamlTools::maxDepth), where);
    checkTag(tag, mapping ? QStringLiteral("map") : QStringLiteral("seq"), where);
    // Must be read before the new frame is pushed, because inKeyPosition() looks at the last
    // frame. A key gets no comma here, as addKey() writes it later.
    const bool isKey = inKeyPosition();
    if (!isKey)
        beginValue();
    Frame frame;
    frame.mapping = mapping;
    frame.isKey = isKey;
    // Taken after any comma, so the text copied from here begins at the bracket.
    frame.start = m_out.size();
    frame.where = where;
    if (anchor) {
        frame.anchor = YamlEventStream::text(anchor);
        m_openAnchors.insert(frame.anchor);
    }
    m_stack.append(std::move(frame));
    m_out += mapping ? QLatin1Char('{') : QLatin1Char('[');
}

void Converter::endCollection()
{
    // Popped first, so that addKey() and endValue() below act on the parent.
    const Frame frame = m_stack.takeLast();
    m_out += frame.mapping ? QLatin1Char('}') : QLatin1Char(']');
    const QString json = m_out.mid(frame.start);
    if (!frame.anchor.isEmpty()) {
        m_openAnchors.remove(frame.anchor);
        // Stored only now that the text is complete; until then aliases to it are refused through
        // m_openAnchors.
        m_anchors.insert(frame.anchor, {json, std::nullopt});
    }
    if (frame.isKey) {
        // The collection was written as if it were a value and is now taken back. For "? [1, 2]"
        // the output goes from {[1,2] back to {, and addKey() then writes "[1,2]" as a quoted
        // name.
        m_out.truncate(frame.start);
        m_warnings.add(QStringLiteral("complex key"),
                       QStringLiteral("A key that is a mapping or a sequence was written as its JSON text"),
                       frame.where);
        addKey(json, frame.where);
        return;
    }
    endValue();
}

} // namespace

YamlConversion YamlTools::toJson(const QString &yaml, const std::optional<QString> &indent)
{
    return Converter(yaml).run(indent);
}

} // namespace dexaro
