/*
 * Evaluates a compiled query by passing a list of nodes through its segments, each segment's
 * output becoming the next one's input. Selectors append the children they pick, and a filter
 * selector evaluates its expression tree for each child, which may run sub-queries through the
 * same segment code. Locations are recorded only while the tracking flag is set: the outer run
 * sets it, and sub-queries clear it for their duration. Queries that can yield at most one node
 * take a shorter route that builds no lists. Long walks and regex matching both observe the
 * optional stop flag.
 */
#include "core/json/path/JsonPathEvaluator.h"

#include "core/json/path/IRegexp.h"
#include "core/json/path/JsonPathNumbers.h"

namespace dexaro {

using namespace jsonpath;

namespace {

// The entry index of the member called `name`; the last one wins among
// duplicates, as JavaScript reads such an object.
qsizetype memberIndex(const JsonObject &object, QStringView name)
{
    const auto entries = object.entries();
    for (qsizetype i = qsizetype(entries.size()) - 1; i >= 0; --i) {
        if (entries[size_t(i)].key == name)
            return i;
    }
    return -1;
}

// An index counted from the end when negative; -1 when outside the array.
qsizetype arrayIndex(qint64 index, qsizetype length)
{
    // For length 3, index -1 becomes 2, while -4 becomes -1 and fails the range test below, as
    // does 3.
    const qint64 actual = index < 0 ? length + index : index;
    return actual >= 0 && actual < length ? qsizetype(actual) : -1;
}

Operand literalOperand(const Literal &literal)
{
    Operand operand;
    switch (literal.kind) {
    case Literal::Kind::string:
        operand.kind = Operand::Kind::string;
        operand.text = literal.text;
        break;
    case Literal::Kind::number:
        operand.kind = Operand::Kind::number;
        operand.text = literal.text;
        operand.number = literal.number;
        break;
    case Literal::Kind::boolTrue:
    case Literal::Kind::boolFalse:
        operand.kind = Operand::Kind::boolean;
        // Both boolean literal kinds share one operand kind, so the value has to be carried
        // separately in this flag.
        operand.boolean = literal.kind == Literal::Kind::boolTrue;
        break;
    case Literal::Kind::null:
        operand.kind = Operand::Kind::null;
        break;
    }
    return operand;
}

// Only equality and less-than are primitive here. The greater forms swap the operands, and the two
// inclusive forms also accept whatever operandsEqual accepts, even for operands that operandLess
// does not order. Not-equal is the exact negation of equal.
bool compare(CompareOp op, const Operand &a, const Operand &b)
{
    switch (op) {
    case CompareOp::equal:
        return operandsEqual(a, b);
    case CompareOp::notEqual:
        return !operandsEqual(a, b);
    case CompareOp::less:
        return operandLess(a, b);
    case CompareOp::lessEqual:
        return operandLess(a, b) || operandsEqual(a, b);
    case CompareOp::greater:
        return operandLess(b, a);
    case CompareOp::greaterEqual:
        return operandLess(b, a) || operandsEqual(a, b);
    }
    return false;
}

} // namespace

JsonPathEvaluator::JsonPathEvaluator(const JsonValue &root, const RegexStopFlag *stop)
    : m_root(root)
    , m_stop(stop)
{}

void JsonPathEvaluator::pollStop()
{
    // Steps are counted only when a flag was given, and the mask lets one step in 16384 consult
    // it, which keeps the check cheap in tight walks. The counter may wrap around without
    // disturbing that rhythm, because its range is a multiple of 16384.
    if (m_stop && (++m_steps & 0x3FFF) == 0 && m_stop->shouldStop())
        throw RegexStopped();
}

void JsonPathEvaluator::run(const Query &query, JsonPathResult &result)
{
    m_tracking = true;
    // The locations go into storage the result owns jointly with its copies, so the pointers in
    // its nodes stay valid after this evaluator is gone.
    m_locations = result.m_locations.get();
    // The root starts with a null location, so a query without segments selects the root with an
    // empty position.
    std::vector<Node> current{Node{&m_root, nullptr}};
    for (const Segment &segment : query.segments) {
        std::vector<Node> next;
        applySegment(segment, current, next);
        current.swap(next);
        if (current.empty())
            break;
    }
    result.m_nodes = std::move(current);
}

// Builds the location chain for a container the walk has reached, ancestors first, and remembers
// it in the pending entry. Siblings selected from one container therefore share a single parent
// chain, and containers that contribute nothing never get a location. The recursion ends at an
// entry that is already made or has no parent; for the document root that yields null.
const Location *JsonPathEvaluator::locate(const PendingLocation &pending)
{
    if (pending.made || !pending.parent)
        return pending.made;
    m_locations->push_back(Location{locate(*pending.parent), pending.index});
    pending.made = &m_locations->back();
    return pending.made;
}

void JsonPathEvaluator::collect(const JsonValue &child, const PendingLocation &parent, qsizetype index,
                                std::vector<Node> &output)
{
    const Location *location = nullptr;
    if (m_tracking) {
        // The parent chain is completed before this element is appended. Appending to a deque
        // leaves pointers to its existing elements valid, which every parent link depends on; a
        // vector could move them.
        m_locations->push_back(Location{locate(parent), qint32(index)});
        location = &m_locations->back();
    }
    output.push_back(Node{&child, location});
}

void JsonPathEvaluator::applySegment(const Segment &segment, const std::vector<Node> &input,
                                     std::vector<Node> &output)
{
    for (const Node &node : input) {
        // Starting from the location already made for the input node joins this segment's steps to
        // those of earlier segments. The index -1 is never read, since an entry without a parent
        // is returned as it is.
        const PendingLocation start{nullptr, node.location, -1};
        if (segment.descendant)
            descend(segment, *node.value, start, output);
        else
            applySelectors(segment, *node.value, start, output);
    }
}

void JsonPathEvaluator::descend(const Segment &segment, const JsonValue &value,
                                const PendingLocation &pending, std::vector<Node> &output)
{
    pollStop();
    // A container's own matches come before those of its descendants, so results appear in
    // pre-order. In [[1],2], the query $..[0] yields [1] first and then 1.
    applySelectors(segment, value, pending, output);
    if (const JsonArray *array = value.asArray()) {
        const auto items = array->items();
        for (size_t i = 0; i < items.size(); ++i) {
            // The new pending entry points at this call's entry on the stack. That holds because
            // the temporary lives until the nested call returns, and anything selected below
            // copies the chain into permanent locations before then.
            if (items[i]->isContainer()) // scalars have nothing to select from
                descend(segment, *items[i], PendingLocation{&pending, nullptr, qint32(i)}, output);
        }
    } else if (const JsonObject *object = value.asObject()) {
        const auto entries = object->entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].value->isContainer())
                descend(segment, *entries[i].value, PendingLocation{&pending, nullptr, qint32(i)}, output);
        }
    }
}

void JsonPathEvaluator::applySelectors(const Segment &segment, const JsonValue &value,
                                       const PendingLocation &pending, std::vector<Node> &output)
{
    const JsonObject *object = value.asObject();
    const JsonArray *array = value.asArray();
    if (!object && !array)
        return;
    // Selectors are applied in written order and their results are not merged, so $[0,0] yields
    // the first element twice.
    for (const Selector &selector : segment.selectors) {
        switch (selector.kind) {
        case Selector::Kind::name:
            if (object) {
                const qsizetype i = memberIndex(*object, selector.name);
                if (i >= 0)
                    collect(*object->entries()[size_t(i)].value, pending, i, output);
            }
            break;
        case Selector::Kind::wildcard:
            for (qsizetype i = 0; i < value.childCount(); ++i)
                collect(value.child(i), pending, i, output);
            break;
        case Selector::Kind::index:
            if (array) {
                const qsizetype i = arrayIndex(selector.index, array->size());
                if (i >= 0)
                    collect(array->at(i), pending, i, output);
            }
            break;
        case Selector::Kind::slice:
            if (array) {
                const qint64 length = array->size();
                const qint64 step = selector.step;
                // A zero step selects nothing. Without this exit it would fall into the downward
                // loop, where the index would never move.
                if (step == 0)
                    break;
                const auto normalize = [length](qint64 i) { return i >= 0 ? i : length + i; };
                if (step > 0) {
                    // Bounds are made absolute first and clamped second, so out-of-range bounds
                    // shorten the slice instead of failing. For length 5, [1:-1] runs from 1 up to
                    // but excluding 4.
                    const qint64 lower = std::clamp<qint64>(normalize(selector.start.value_or(0)), 0, length);
                    const qint64 upper =
                        std::clamp<qint64>(normalize(selector.end.value_or(length)), 0, length);
                    for (qint64 i = lower; i < upper; i += step)
                        collect(array->at(qsizetype(i)), pending, qsizetype(i), output);
                } else {
                    const qint64 upper =
                        std::clamp<qint64>(normalize(selector.start.value_or(length - 1)), -1, length - 1);
                    // The lower bound is exclusive, so -1 is needed to reach element 0. The
                    // default -length - 1 normalizes to exactly that, whereas a default of -1
                    // would mean the last element. For length 3, [::-1] visits 2, 1, 0.
                    const qint64 lower =
                        std::clamp<qint64>(normalize(selector.end.value_or(-length - 1)), -1, length - 1);
                    for (qint64 i = upper; lower < i; i += step)
                        collect(array->at(qsizetype(i)), pending, qsizetype(i), output);
                }
            }
            break;
        case Selector::Kind::filter:
            for (qsizetype i = 0; i < value.childCount(); ++i) {
                const JsonValue &child = value.child(i);
                // The child being tested becomes the current node, which is where relative queries
                // inside the filter start.
                if (test(*selector.filter, child))
                    collect(child, pending, i, output);
            }
            break;
        }
    }
}

std::vector<JsonPathEvaluator::Node> JsonPathEvaluator::nodes(const Query &query, const JsonValue &current)
{
    // Filters run in the middle of a tracked walk, so the previous setting is saved and put back
    // before returning. Otherwise the child that passed the filter would be collected without a
    // location.
    const bool tracking = m_tracking;
    m_tracking = false;
    std::vector<Node> nodes{Node{query.relative ? &current : &m_root, nullptr}};
    for (const Segment &segment : query.segments) {
        std::vector<Node> next;
        applySegment(segment, nodes, next);
        nodes.swap(next);
        if (nodes.empty())
            break;
    }
    m_tracking = tracking;
    return nodes;
}

// Follows a query that can yield at most one node without building any node list, returning null
// as soon as a step finds nothing. The caller must make sure the query is singular: only the first
// selector of each segment is read, and any kind other than name is treated as an index.
const JsonValue *JsonPathEvaluator::singularNode(const Query &query, const JsonValue &current) const
{
    const JsonValue *node = query.relative ? &current : &m_root;
    for (const Segment &segment : query.segments) {
        const Selector &selector = segment.selectors.front();
        if (selector.kind == Selector::Kind::name) {
            const JsonObject *object = node->asObject();
            const qsizetype i = object ? memberIndex(*object, selector.name) : -1;
            if (i < 0)
                return nullptr;
            node = object->entries()[size_t(i)].value;
        } else {
            const JsonArray *array = node->asArray();
            const qsizetype i = array ? arrayIndex(selector.index, array->size()) : -1;
            if (i < 0)
                return nullptr;
            node = &array->at(i);
        }
    }
    return node;
}

bool JsonPathEvaluator::test(const Expr &expr, const JsonValue &current)
{
    pollStop();
    switch (expr.kind) {
    case Expr::Kind::orExpr:
        for (const auto &operand : expr.operands) {
            if (test(*operand, current))
                return true;
        }
        return false;
    case Expr::Kind::andExpr:
        for (const auto &operand : expr.operands) {
            if (!test(*operand, current))
                return false;
        }
        return true;
    case Expr::Kind::notExpr:
        return !test(*expr.operands.front(), current);
    case Expr::Kind::comparison:
        return compare(expr.op, operand(*expr.operands[0], current), operand(*expr.operands[1], current));
    case Expr::Kind::query:
        // This tests existence, not truth: a member whose value is null or false still passes,
        // because only the node pointer is checked.
        if (expr.query.singular())
            return singularNode(expr.query, current) != nullptr;
        return !nodes(expr.query, current).empty();
    case Expr::Kind::function:
        return regexTest(expr, current); // the parser lets only logical functions stand as tests
    case Expr::Kind::literal:
        break;
    }
    return false;
}

Operand JsonPathEvaluator::operand(const Expr &expr, const JsonValue &current)
{
    switch (expr.kind) {
    case Expr::Kind::literal:
        return literalOperand(expr.literal);
    case Expr::Kind::query:
        // Relies on the type check made at compile time, which admits only singular queries as
        // values.
        return Operand::of(singularNode(expr.query, current));
    case Expr::Kind::function:
        break;
    default:
        return {};
    }
    const Expr &argument = *expr.operands.front();
    switch (expr.function) {
    case Function::length: {
        const Operand value = operand(argument, current);
        // Strings are measured by scalarCount and containers by their number of children; any
        // other kind gives a default operand.
        if (value.kind == Operand::Kind::string)
            return Operand::count(scalarCount(value.text));
        if (value.kind == Operand::Kind::container)
            return Operand::count(value.node->childCount());
        return {};
    }
    case Function::count:
        if (argument.query.singular())
            return Operand::count(singularNode(argument.query, current) ? 1 : 0);
        // Nodes selected more than once are counted each time, so count(@[0,0]) is 2 for a
        // non-empty array.
        return Operand::count(qsizetype(nodes(argument.query, current).size()));
    case Function::value: {
        if (argument.query.singular())
            return Operand::of(singularNode(argument.query, current));
        const std::vector<Node> found = nodes(argument.query, current);
        // A value exists only if exactly one node was found; none or several give a default
        // operand.
        return found.size() == 1 ? Operand::of(found.front().value) : Operand{};
    }
    case Function::match:
    case Function::search:
        break;
    }
    return {};
}

bool JsonPathEvaluator::regexTest(const Expr &call, const JsonValue &current)
{
    const Operand subject = operand(*call.operands[0], current);
    if (subject.kind != Operand::Kind::string)
        return false;
    const bool whole = call.function == Function::match;
    const EcmaRegex *regex = nullptr;
    // A pattern resolved in advance skips the cache, and an empty regex there means the pattern
    // was invalid, so the test fails quietly.
    if (call.regexResolved) {
        regex = call.regex ? &*call.regex : nullptr;
    } else {
        const Operand pattern = operand(*call.operands[1], current);
        if (pattern.kind != Operand::Kind::string)
            return false;
        // The two uses need separate caches because the same pattern text compiles differently:
        // match() must cover the whole string, search() may hit anywhere. Invalid patterns are
        // stored as empty entries, so they are not compiled again for each node.
        auto &cache = whole ? m_matchPatterns : m_searchPatterns;
        const QString key = pattern.text.toString();
        auto it = cache.find(key);
        if (it == cache.end())
            it = cache.insert(key, compileIRegexp(key, whole));
        regex = it->has_value() ? &**it : nullptr;
    }
    if (!regex)
        return false;
    // Anchoring is already part of the compiled pattern, so one call serves both functions.
    // Passing the stop flag lets a long match be interrupted too.
    return regex->exec(subject.text, 0, m_stop).has_value();
}

} // namespace dexaro
