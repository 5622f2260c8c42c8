#pragma once

#include "core/errors/ToolException.h"
#include "core/json/JsonValue.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace dexaro {

class RegexStopFlag;

namespace jsonpath {
struct Query;

// One step of a selected node's location: the child index (entry index for
// objects) under the step before it. Chains share their common start.
struct Location
{
    const Location *parent;
    qint32 index;
};
} // namespace jsonpath

// A query that is not well-formed or not well-typed. The message reads
// "{description} at column {column}"; the column is 1-based and counts
// characters (a surrogate pair once).
class JsonPathException : public ToolException
{
public:
    JsonPathException(const QString &description, qsizetype column);

    const QString &description() const { return m_description; }
    qsizetype column() const { return m_column; }

    // The exception for a fault at UTF-16 `offset` of `query`.
    static JsonPathException at(const QString &description, QStringView query, qsizetype offset);

private:
    QString m_description;
    qsizetype m_column;
};

// The nodes a query selected, in the order the query produced them.
class JsonPathResult
{
public:
    qsizetype size() const { return qsizetype(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    const JsonValue &value(qsizetype i) const { return *m_nodes[size_t(i)].value; }
    // Child indices from the root down to node i (entry indices for objects).
    QList<int> position(qsizetype i) const;

private:
    friend class JsonPath;
    friend class JsonPathEvaluator;
    struct Node
    {
        const JsonValue *value;
        const jsonpath::Location *location;
    };
    std::vector<Node> m_nodes;
    std::shared_ptr<std::deque<jsonpath::Location>> m_locations =
        std::make_shared<std::deque<jsonpath::Location>>();
};

// A compiled query in the standard JSONPath syntax: root $, child and
// descendant segments, name, wildcard, index, slice and filter selectors,
// and the functions length, count, match, search and value. Immutable and
// safe to share between threads.
class JsonPath
{
public:
    // Throws JsonPathException for a query that is not well-formed or whose
    // function uses do not fit their declared types.
    static JsonPath compile(const QString &query);

    // Never fails on account of the document. Throws RegexStopped when
    // `stop` asks to stop.
    JsonPathResult select(const JsonValue &root, const RegexStopFlag *stop = nullptr) const;

    const QString &text() const { return m_text; }

    // The normalized path of a position, such as $['store']['book'][0]:
    // bracket notation, names in single quotes, with only \b \f \n \r \t
    // \' \\ and \u00XX (other control characters) escaped.
    static QString normalizedPath(const JsonValue &root, const QList<int> &position);
    static void appendNormalizedName(QString &path, QStringView name);

private:
    QString m_text;
    std::shared_ptr<const jsonpath::Query> m_query;
};

} // namespace dexaro
