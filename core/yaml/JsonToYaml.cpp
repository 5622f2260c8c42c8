// JSON text to YAML in block style. Mappings keep their member order; a
// string is written plain when it reads back as the same string, as a
// literal block when it spans lines, and double-quoted otherwise.
#include "core/errors/ToolException.h"
#include "core/json/JsonTools.h"
#include "core/yaml/YamlStrings.h"
#include "core/yaml/YamlTools.h"

#include <QSet>

namespace dexaro {
namespace {

// Keys longer than this are written as explicit keys ("? key"): an
// implicit key may not be longer than 1024 characters.
constexpr qsizetype implicitKeyLimit = 1000;

class Writer
{
public:
    explicit Writer(int indent)
        : m_step(indent)
    {}

    QString take() { return std::move(m_out); }

    void document(const JsonValue &value)
    {
        if (isBlockCollection(value))
            collection(value, 0, false);
        else
            inlineValue(value, 0, true);
        m_out += QLatin1Char('\n');
    }

private:
    static bool isBlockCollection(const JsonValue &value)
    {
        return value.isContainer() && value.childCount() > 0;
    }

    void newLine(int column)
    {
        m_out += QLatin1Char('\n');
        m_out += QString(column, QLatin1Char(' '));
    }

    // A block mapping or sequence whose entries sit at `column`; the first
    // entry continues the current line when `inlineFirst` (after "- ").
    void collection(const JsonValue &value, int column, bool inlineFirst)
    {
        if (const JsonObject *object = value.asObject()) {
            // JSON may repeat a key; a YAML reader must refuse the mapping.
            QSet<QStringView> keys;
            for (const JsonMember &member : object->entries()) {
                if (keys.contains(member.key))
                    throw ToolException(
                        QStringLiteral("The key \"%1\" appears twice in one object; YAML allows each "
                                       "key once.")
                            .arg(member.key.left(80)));
                keys.insert(member.key);
            }
            bool first = true;
            for (const JsonMember &member : object->entries()) {
                if (!(first && inlineFirst) && !m_out.isEmpty())
                    newLine(column);
                first = false;
                entry(member, column);
            }
            return;
        }
        bool first = true;
        for (const JsonValue *item : value.asArray()->items()) {
            if (!(first && inlineFirst) && !m_out.isEmpty())
                newLine(column);
            first = false;
            m_out += QStringLiteral("- ");
            if (isBlockCollection(*item))
                collection(*item, column + 2, true);
            else
                inlineValue(*item, column, false);
        }
    }

    void entry(const JsonMember &member, int column)
    {
        const QString key = yamlstrings::canBePlain(member.key) ? member.key.toString()
                                                                : yamlstrings::doubleQuoted(member.key);
        if (key.size() > implicitKeyLimit) {
            m_out += QStringLiteral("? ") + key;
            newLine(column);
        } else {
            m_out += key;
        }
        m_out += QLatin1Char(':');
        if (isBlockCollection(*member.value)) {
            newLine(column + m_step);
            collection(*member.value, column + m_step, true);
        } else {
            m_out += QLatin1Char(' ');
            inlineValue(*member.value, column, false);
        }
    }

    // A scalar or an empty collection on the current line; a literal block's
    // lines go below it, indented one step from `column`.
    void inlineValue(const JsonValue &value, int column, bool topLevel)
    {
        switch (value.type()) {
        case JsonValue::Type::Object:
            m_out += QStringLiteral("{}");
            return;
        case JsonValue::Type::Array:
            m_out += QStringLiteral("[]");
            return;
        case JsonValue::Type::Number:
            m_out += value.asNumber()->text();
            return;
        case JsonValue::Type::Bool:
            m_out += value.asBool()->value() ? QStringLiteral("true") : QStringLiteral("false");
            return;
        case JsonValue::Type::Null:
            m_out += QStringLiteral("null");
            return;
        case JsonValue::Type::String:
            string(value.asString()->value(), column, topLevel);
            return;
        }
    }

    void string(QStringView text, int column, bool topLevel)
    {
        if (yamlstrings::canBePlain(text)) {
            m_out += text;
            return;
        }
        const bool leadingSpace = text.startsWith(u' ') || text.startsWith(u'\t') || text.contains(u"\n ") ||
                                  text.contains(u"\n\t");
        // A document-level block has no parent column to count an explicit
        // indentation from, so it is written only when none is needed.
        if (!yamlstrings::canBeLiteral(text) || (topLevel && leadingSpace)) {
            m_out += yamlstrings::doubleQuoted(text);
            return;
        }
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u'\n')
            --end;
        const qsizetype trailing = text.size() - end;
        m_out += QLatin1Char('|');
        if (leadingSpace)
            m_out += QString::number(m_step);
        if (trailing == 0)
            m_out += QLatin1Char('-');
        else if (trailing > 1)
            m_out += QLatin1Char('+');
        const QString indent(column + m_step, QLatin1Char(' '));
        for (QStringView line : text.left(end).split(u'\n')) {
            m_out += QLatin1Char('\n');
            if (!line.isEmpty()) {
                m_out += indent;
                m_out += line;
            }
        }
        // The kept line breaks after the text, the last one written by the caller.
        for (qsizetype i = 1; i < trailing; ++i)
            m_out += QLatin1Char('\n');
    }

    QString m_out;
    int m_step;
};

} // namespace

QString YamlTools::fromJson(const QString &json, const YamlWriteOptions &options)
{
    if (options.indent < 2 || options.indent > 8)
        throw ToolException(QStringLiteral("The indent must be 2 to 8 spaces."));
    const JsonValuePtr document = JsonTools::parse(json);
    Writer writer(options.indent);
    if (options.arrayAsDocuments && document->isArray() && document->childCount() > 0) {
        QString out;
        for (const JsonValue *item : document->asArray()->items()) {
            Writer itemWriter(options.indent);
            itemWriter.document(*item);
            out += QStringLiteral("---\n") + itemWriter.take();
        }
        return out;
    }
    writer.document(*document);
    return writer.take();
}

} // namespace dexaro
