/*
 * Turns query text into a reusable compiled query, runs it over a document and renders the outcome
 * as paths. Selecting hands the parsed query to an evaluator, which fills a result whose nodes
 * point into chains of parent-linked locations. A chain can be unrolled into child indices, and
 * those indices walked down the same document again to print a normalized path. Faults in a query
 * are reported by character column, counted from a UTF-16 offset.
 */
#include "core/json/path/JsonPath.h"

#include "core/json/path/JsonPathEvaluator.h"
#include "core/json/path/JsonPathParser.h"

#include <algorithm>

namespace dexaro {

JsonPathException::JsonPathException(const QString &description, qsizetype column)
    : ToolException(QStringLiteral("%1 at column %2").arg(description).arg(column))
    , m_description(description)
    , m_column(column)
{}

JsonPathException JsonPathException::at(const QString &description, QStringView query, qsizetype offset)
{
    // An offset past the end is pulled back, so such a fault gets the column just after the last
    // character. With a surrogate pair at offsets 1 and 2, offset 3 gives column 3.
    offset = std::clamp<qsizetype>(offset, 0, query.size());
    qsizetype column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        // A low surrogate completes the character its high surrogate counted.
        if (!(query[i].isLowSurrogate() && i > 0 && query[i - 1].isHighSurrogate()))
            ++column;
    }
    return JsonPathException(description, column);
}

QList<int> JsonPathResult::position(qsizetype i) const
{
    QList<int> steps;
    // The chain leads from the node up to the root, so indices arrive deepest first and are
    // reversed afterwards. The root has a null location and yields an empty list.
    for (const jsonpath::Location *at = m_nodes[size_t(i)].location; at; at = at->parent)
        steps.append(at->index);
    std::reverse(steps.begin(), steps.end());
    return steps;
}

JsonPath JsonPath::compile(const QString &query)
{
    JsonPath path;
    path.m_text = query;
    path.m_query = jsonpath::parseQuery(query);
    return path;
}

JsonPathResult JsonPath::select(const JsonValue &root, const RegexStopFlag *stop) const
{
    JsonPathResult result;
    // The step counter and pattern caches live in this temporary evaluator, so selecting leaves
    // the compiled query unchanged.
    JsonPathEvaluator(root, stop).run(*m_query, result);
    return result;
}

void JsonPath::appendNormalizedName(QString &path, QStringView name)
{
    path += QLatin1Char('\'');
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        switch (c) {
        case u'\b':
            path += QLatin1String("\\b");
            continue;
        case u'\f':
            path += QLatin1String("\\f");
            continue;
        case u'\n':
            path += QLatin1String("\\n");
            continue;
        case u'\r':
            path += QLatin1String("\\r");
            continue;
        case u'\t':
            path += QLatin1String("\\t");
            continue;
        case u'\'':
            path += QLatin1String("\\'");
            continue;
        case u'\\':
            path += QLatin1String("\\\\");
            continue;
        default:
            break;
        }
        const bool pairedHigh =
            QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        if (pairedHigh) {
            path += name[i];
            // Consuming the low half here keeps the next round from meeting it alone and escaping
            // it.
            path += name[++i];
        } else if (c < 0x20 || QChar::isSurrogate(c)) {
            // Other control characters have only the \u00xx form; a lone
            // surrogate has no form at all, and gets the same kind of escape
            // so the path stays well-formed text.
            path += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        } else {
            path += QChar(c);
        }
    }
    path += QLatin1Char('\'');
}

QString JsonPath::normalizedPath(const JsonValue &root, const QList<int> &position)
{
    QString path = QStringLiteral("$");
    const JsonValue *node = &root;
    // Each index must fit the container reached so far, so the position has to come from the same
    // document. For {"a":[5,6,7]}, position 0, 2 gives $['a'][2].
    for (const int index : position) {
        path += QLatin1Char('[');
        if (const JsonObject *object = node->asObject()) {
            const JsonMember &member = object->entries()[size_t(index)];
            appendNormalizedName(path, member.key);
            node = member.value;
        } else {
            path += QString::number(index);
            node = &node->child(index);
        }
        path += QLatin1Char(']');
    }
    return path;
}

} // namespace dexaro
