#pragma once

#include <QtGlobal>

namespace dexaro {

// The shortest edit script between two sequences of numbers, after Myers'
// O(ND) difference algorithm in its linear-space form: the middle snake of
// the forward and backward searches splits the problem in two, and each half
// is solved the same way. Marks every element of `a` that is removed and
// every element of `b` that is added; the rest is a longest common
// subsequence.
//
// Work is bounded: a search that needs more than `costLimit` steps stops and
// splits at the furthest point it reached instead of the true middle, so
// inputs that are nearly all different finish quickly with an edit script
// that is correct but may not be the shortest.
struct MyersDiff
{
    static constexpr qsizetype unlimited = -1;

    static void run(const int *a, qsizetype n, const int *b, qsizetype m, bool *removed, bool *added,
                    qsizetype costLimit = unlimited);
    // The limit used for inputs of n + m elements: large enough that small
    // inputs always get the shortest script.
    static qsizetype defaultCostLimit(qsizetype total);
};

} // namespace dexaro
