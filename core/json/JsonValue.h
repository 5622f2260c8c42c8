#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <span>

namespace dexaro {

class JsonObject;
class JsonArray;
class JsonString;
class JsonNumber;
class JsonBool;

// A node of a parsed JSON document. Trees are immutable and owned as a whole
// by the document pointer that parse returns (JsonValuePtr); child references
// stay valid as long as one such pointer is alive, so a document can be handed
// to another thread or kept by several views without copying.
class JsonValue
{
public:
    enum class Type : quint8 { Object, Array, String, Number, Bool, Null };

    Type type() const { return m_type; }
    bool isObject() const { return m_type == Type::Object; }
    bool isArray() const { return m_type == Type::Array; }
    bool isContainer() const { return m_type == Type::Object || m_type == Type::Array; }
    bool isString() const { return m_type == Type::String; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isNull() const { return m_type == Type::Null; }

    // The typed node, or nullptr when this node is of another type.
    const JsonObject *asObject() const;
    const JsonArray *asArray() const;
    const JsonString *asString() const;
    const JsonNumber *asNumber() const;
    const JsonBool *asBool() const;

    // Entries of an object or items of an array; 0 for scalars.
    qsizetype childCount() const;
    // The child at `index` of an object (the entry's value) or array.
    const JsonValue &child(qsizetype index) const;

protected:
    explicit constexpr JsonValue(Type type)
        : m_type(type)
    {}

private:
    Type m_type;
};

// One member of an object: duplicates are kept, each in its own position.
struct JsonMember
{
    QStringView key;
    const JsonValue *value;
};

class JsonObject final : public JsonValue
{
public:
    explicit JsonObject(std::span<const JsonMember> entries)
        : JsonValue(Type::Object)
        , m_entries(entries)
    {}
    std::span<const JsonMember> entries() const { return m_entries; }
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    std::span<const JsonMember> m_entries;
};

class JsonArray final : public JsonValue
{
public:
    explicit JsonArray(std::span<const JsonValue *const> items)
        : JsonValue(Type::Array)
        , m_items(items)
    {}
    std::span<const JsonValue *const> items() const { return m_items; }
    qsizetype size() const { return qsizetype(m_items.size()); }
    const JsonValue &at(qsizetype index) const { return *m_items[size_t(index)]; }

private:
    std::span<const JsonValue *const> m_items;
};

// The decoded string; a string without escapes is a slice of the source text.
class JsonString final : public JsonValue
{
public:
    explicit JsonString(QStringView value)
        : JsonValue(Type::String)
        , m_value(value)
    {}
    QStringView value() const { return m_value; }
    QString toString() const { return m_value.toString(); }

private:
    QStringView m_value;
};

// A number exactly as written in the source; never converted.
class JsonNumber final : public JsonValue
{
public:
    explicit JsonNumber(QStringView text)
        : JsonValue(Type::Number)
        , m_text(text)
    {}
    QStringView text() const { return m_text; }

private:
    QStringView m_text;
};

class JsonBool final : public JsonValue
{
public:
    explicit constexpr JsonBool(bool value)
        : JsonValue(Type::Bool)
        , m_value(value)
    {}
    bool value() const { return m_value; }

    static const JsonBool trueValue;
    static const JsonBool falseValue;

private:
    bool m_value;
};

class JsonNull final : public JsonValue
{
public:
    constexpr JsonNull()
        : JsonValue(Type::Null)
    {}
    static const JsonNull instance;
};

// Owner of a whole document. Children are plain references into it.
using JsonValuePtr = std::shared_ptr<const JsonValue>;

// A pointer to `node` that keeps the document of `document` alive.
inline JsonValuePtr shareNode(const JsonValuePtr &document, const JsonValue &node)
{
    return JsonValuePtr(document, &node);
}

} // namespace dexaro
