#pragma once

#include "core/json/path/JsonPath.h"
#include "core/json/path/JsonPathAst.h"
#include "core/json/path/JsonPathOperand.h"

#include <QHash>

#include <optional>
#include <vector>

namespace dexaro {

// Runs one compiled query over one document. Filter sub-queries run without
// recording locations; only the nodes of the outer query get them, and then
// only when selected.
class JsonPathEvaluator
{
public:
    JsonPathEvaluator(const JsonValue &root, const RegexStopFlag *stop);

    void run(const jsonpath::Query &query, JsonPathResult &result);

private:
    using Node = JsonPathResult::Node;

    // The location of a node met while walking, made only when needed.
    struct PendingLocation
    {
        const PendingLocation *parent;
        mutable const jsonpath::Location *made;
        qint32 index;
    };

    const jsonpath::Location *locate(const PendingLocation &pending);
    void applySegment(const jsonpath::Segment &segment, const std::vector<Node> &input,
                      std::vector<Node> &output);
    void descend(const jsonpath::Segment &segment, const JsonValue &value, const PendingLocation &pending,
                 std::vector<Node> &output);
    void applySelectors(const jsonpath::Segment &segment, const JsonValue &value,
                        const PendingLocation &pending, std::vector<Node> &output);
    void collect(const JsonValue &child, const PendingLocation &parent, qsizetype index,
                 std::vector<Node> &output);

    std::vector<Node> nodes(const jsonpath::Query &query, const JsonValue &current);
    const JsonValue *singularNode(const jsonpath::Query &query, const JsonValue &current) const;
    bool test(const jsonpath::Expr &expr, const JsonValue &current);
    jsonpath::Operand operand(const jsonpath::Expr &expr, const JsonValue &current);
    bool regexTest(const jsonpath::Expr &call, const JsonValue &current);
    void pollStop();

    const JsonValue &m_root;
    const RegexStopFlag *m_stop;
    bool m_tracking = false;
    std::deque<jsonpath::Location> *m_locations = nullptr;
    QHash<QString, std::optional<EcmaRegex>> m_searchPatterns, m_matchPatterns;
    quint32 m_steps = 0;
};

} // namespace dexaro
