/*
 * Finds which elements of two integer sequences must be removed or added to turn one into the
 * other. The work is a stack of boxes, each a range of both sequences: equal ends are trimmed, a
 * box with one empty side is marked outright, and the others are split at a point found by
 * searching from both corners at once. The two search arrays are shared by all boxes, so one split
 * must be finished before the next begins. The results are written only as true flags, which is
 * why the output arrays are cleared before the search starts.
 */
#include "core/text_diff/MyersDiff.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace dexaro {
namespace {

// Half-open ranges of the two sequences: x runs over the removable side, y over the addable one.
struct Box
{
    qsizetype xlo, xhi, ylo, yhi;
};

struct Point
{
    qsizetype x, y;
};

class Search
{
public:
    // A diagonal is x - y, from -m to n, and the search also writes one sentinel beyond each end.
    // With n = 3 and m = 2 the indices -3 to 4 are shifted by the offset 3 to 0 to 7, which fills
    // the n + m + 3 = 8 slots.
    Search(const int *a, qsizetype n, const int *b, qsizetype m, bool *removed, bool *added, qsizetype limit)
        : m_a(a)
        , m_b(b)
        , m_removed(removed)
        , m_added(added)
        , m_limit(limit)
        , m_offset(m + 1)
        , m_forward(std::size_t(n + m + 3))
        , m_backward(std::size_t(n + m + 3))
    {}

    // Sub-problems wait on a stack of their own: a long input split at many
    // heuristic points must not run out of call stack.
    void solve(Box whole)
    {
        std::vector<Box> pending{whole};
        while (!pending.empty()) {
            Box box = pending.back();
            pending.pop_back();
            // Trimming is more than a shortcut: middle() starts at the corners without following
            // equal elements there, so it relies on both ends of the box differing.
            while (box.xlo < box.xhi && box.ylo < box.yhi && m_a[box.xlo] == m_b[box.ylo])
                ++box.xlo, ++box.ylo;
            while (box.xlo < box.xhi && box.ylo < box.yhi && m_a[box.xhi - 1] == m_b[box.yhi - 1])
                --box.xhi, --box.yhi;
            if (box.xlo == box.xhi) {
                std::fill(m_added + box.ylo, m_added + box.yhi, true);
            } else if (box.ylo == box.yhi) {
                std::fill(m_removed + box.xlo, m_removed + box.xhi, true);
            } else {
                const Point split = middle(box);
                // The two halves cover separate parts of both sequences, so the order in which
                // they are solved does not change the marks.
                pending.push_back({split.x, box.xhi, split.y, box.yhi});
                pending.push_back({box.xlo, split.x, box.ylo, split.y});
            }
        }
    }

private:
    static constexpr qsizetype none = -1;                                   // forward: unreached
    static constexpr qsizetype far = std::numeric_limits<qsizetype>::max(); // backward: unreached

    // F holds the largest x the forward search has reached on a diagonal, B the smallest x of the
    // backward search. The y is not stored, since it is x minus the diagonal.
    qsizetype &F(qsizetype diagonal) { return m_forward[std::size_t(diagonal + m_offset)]; }
    qsizetype &B(qsizetype diagonal) { return m_backward[std::size_t(diagonal + m_offset)]; }

    // A point where a shortest path through `box` crosses the middle of its
    // cost, found by searching from both corners until the paths meet. The
    // box's ends differ, so the point is never one of its corners.
    Point middle(const Box &box)
    {
        const qsizetype dmin = box.xlo - box.yhi;
        const qsizetype dmax = box.xhi - box.ylo;
        const qsizetype fmid = box.xlo - box.ylo;
        const qsizetype bmid = box.xhi - box.yhi;
        // The parity of the distance between the two starting diagonals tells which search can
        // complete the meeting: the forward one when it is odd, the backward one when it is even.
        // For {1} against {2} it is even, and the first backward step meets F(1) = 1 at the point
        // (1, 0), which leaves one removal and one addition.
        const bool odd = (fmid - bmid) & 1;
        qsizetype fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        F(fmid) = box.xlo;
        B(bmid) = box.xhi;

        for (qsizetype cost = 1;; ++cost) {
            // One more step forward on every reachable diagonal.
            if (fmin > dmin)
                F(--fmin - 1) = none;
            else
                ++fmin;
            if (fmax < dmax)
                F(++fmax + 1) = none;
            else
                --fmax;
            for (qsizetype d = fmax; d >= fmin; d -= 2) {
                const qsizetype fromLeft = F(d - 1);  // a removal moves right
                const qsizetype fromAbove = F(d + 1); // an addition moves down
                const bool canRemove = fromLeft != none && fromLeft < box.xhi;
                const bool canAdd = fromAbove != none && fromAbove - d - 1 < box.yhi;
                qsizetype x;
                // The step that ends at the larger x wins. With 4 on both neighbours a removal
                // reaches 5 and an addition stays at 4, so a tie goes to the removal.
                if (canRemove && (!canAdd || fromLeft >= fromAbove))
                    x = fromLeft + 1;
                else if (canAdd)
                    x = fromAbove;
                else {
                    F(d) = none;
                    continue;
                }
                qsizetype y = x - d;
                while (x < box.xhi && y < box.yhi && m_a[x] == m_b[y])
                    ++x, ++y;
                F(d) = x;
                // The paths overlap once the backward search has come to this x or further left on
                // the same diagonal.
                if (odd && d >= bmin && d <= bmax && B(d) != far && B(d) <= x)
                    return {x, y};
            }

            // And one more step backward.
            if (bmin > dmin)
                B(--bmin - 1) = far;
            else
                ++bmin;
            if (bmax < dmax)
                B(++bmax + 1) = far;
            else
                --bmax;
            for (qsizetype d = bmax; d >= bmin; d -= 2) {
                const qsizetype fromBelow = B(d - 1); // an addition, undone, moves up
                const qsizetype fromRight = B(d + 1); // a removal, undone, moves left
                const bool canAdd = fromBelow != far && fromBelow - d + 1 > box.ylo;
                const bool canRemove = fromRight != far && fromRight > box.xlo;
                qsizetype x;
                // Mirrored from the forward step: the smaller x wins, so with 4 on both neighbours
                // undoing a removal reaches 3 and is taken.
                if (canAdd && (!canRemove || fromBelow < fromRight))
                    x = fromBelow;
                else if (canRemove)
                    x = fromRight - 1;
                else {
                    B(d) = far;
                    continue;
                }
                qsizetype y = x - d;
                while (x > box.xlo && y > box.ylo && m_a[x - 1] == m_b[y - 1])
                    --x, --y;
                B(d) = x;
                if (!odd && d >= fmin && d <= fmax && F(d) != none && x <= F(d))
                    return {x, y};
            }

            // Checked only after both searches have taken their step. If no usable point is found,
            // the loop goes on and asks again after the next round.
            if (m_limit >= 0 && cost >= m_limit) {
                const std::optional<Point> point = furthest(box, fmin, fmax, bmin, bmax);
                if (point)
                    return *point;
            }
        }
    }

    // Too expensive: the point that either search pushed furthest, so
    // that the halves still get an edit script, if not the shortest one.
    std::optional<Point> furthest(const Box &box, qsizetype fmin, qsizetype fmax, qsizetype bmin,
                                  qsizetype bmax)
    {
        std::optional<Point> forward;
        // Steps of two visit just the diagonals written in the last round; those between them hold
        // values from the round before.
        for (qsizetype d = fmin; d <= fmax; d += 2) {
            const qsizetype x = F(d);
            // Progress is measured as x + y, which equals 2x - d: on diagonal 1, x = 4 means y = 3
            // and a progress of 7.
            if (x != none && (!forward || 2 * x - d > forward->x + forward->y))
                forward = Point{x, x - d};
        }
        std::optional<Point> backward;
        for (qsizetype d = bmin; d <= bmax; d += 2) {
            const qsizetype x = B(d);
            if (x != far && (!backward || 2 * x - d < backward->x + backward->y))
                backward = Point{x, x - d};
        }
        // A split at a corner would give back the same box next to an empty one, and solve() would
        // never finish.
        const auto inside = [&box](const std::optional<Point> &p) {
            return p && !(p->x == box.xlo && p->y == box.ylo) && !(p->x == box.xhi && p->y == box.yhi);
        };
        const bool useForward = inside(forward);
        const bool useBackward = inside(backward);
        if (useForward && useBackward) {
            const qsizetype ahead = forward->x + forward->y - box.xlo - box.ylo;
            const qsizetype behind = box.xhi + box.yhi - backward->x - backward->y;
            return ahead >= behind ? forward : backward;
        }
        if (useForward)
            return forward;
        if (useBackward)
            return backward;
        return std::nullopt; // the searches are about to meet; go on
    }

    const int *m_a;
    const int *m_b;
    bool *m_removed;
    bool *m_added;
    qsizetype m_limit;
    qsizetype m_offset;
    std::vector<qsizetype> m_forward;
    std::vector<qsizetype> m_backward;
};

} // namespace

void MyersDiff::run(const int *a, qsizetype n, const int *b, qsizetype m, bool *removed, bool *added,
                    qsizetype costLimit)
{
    // The search never writes false, so whatever the caller's arrays held must be cleared first.
    std::fill(removed, removed + n, false);
    std::fill(added, added + m, false);
    if (n == 0 && m == 0)
        return;
    Search(a, n, b, m, removed, added, costLimit).solve({0, n, 0, m});
}

qsizetype MyersDiff::defaultCostLimit(qsizetype total)
{
    // Both searches advance in each round, so the floor of 256 still finds scripts of up to 512
    // edits in full. A total of 250000 gives 500, and 4000000 gives 2000, which is cut to 1024.
    return std::clamp<qsizetype>(qsizetype(std::sqrt(double(total))), 256, 1024);
}

} // namespace dexaro
