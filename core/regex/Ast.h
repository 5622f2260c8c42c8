#pragma once

#include "core/regex/CharSet.h"

#include <QString>

#include <memory>
#include <vector>

namespace dexaro::ecma {

enum class AssertionKind { inputStart, inputEnd, lineStart, lineEnd, wordBoundary, notWordBoundary };

struct ClassData
{
    CharSet set;
    bool inverted = false;
    bool ignoreCase = false; // the i flag where the class stands (modifiers may change it)
};

// One node of a parsed pattern.
struct Node
{
    enum class Kind {
        empty,
        character,
        characterClass,
        any,
        sequence,
        alternation,
        group,
        look,
        repeat,
        backReference,
        assertion
    };

    explicit Node(Kind k)
        : kind(k)
    {}

    Kind kind;
    char32_t character = 0; // character
    int classIndex = -1;    // characterClass: index into Pattern::classes
    int capture = 0;        // group: capture number, 0 for a non-capturing group; backReference: number
    QString referenceName;  // backReference by name until it is resolved
    // backReference to a name several groups carry (in different
    // alternatives): all their numbers; the one that took part is compared.
    std::vector<int> sameNameCaptures;
    bool behind = false;   // look
    bool negative = false; // look
    int min = 0;           // repeat
    int max = 0;           // repeat; -1 for no upper bound
    bool greedy = true;    // repeat
    AssertionKind assertion = AssertionKind::inputStart;
    // The flags in force where the node stands: the pattern's, or those of
    // an enclosing (?ims-ims:...) group.
    bool flagsSet = false;
    bool ignoreCase = false, multiline = false, dotAll = false;
    int firstCapture = 0; // captures inside this node: [firstCapture, lastCapture)
    int lastCapture = 0;
    std::vector<std::unique_ptr<Node>> children;
};

struct Pattern
{
    std::unique_ptr<Node> root;
    int captureCount = 0;       // not counting the whole match
    std::vector<QString> names; // by capture number; empty for unnamed groups (index 0 unused)
    std::vector<ClassData> classes;
};

} // namespace dexaro::ecma
