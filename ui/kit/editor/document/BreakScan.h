#pragma once

#include <QtGlobal>

namespace dexaro::textdoc {

// Counts of line breaks by kind. A CRLF pair is one break.
struct BreakCounts
{
    qint64 lf = 0;
    qint64 cr = 0;
    qint64 crlf = 0;

    qint64 total() const { return lf + cr + crlf; }
    BreakCounts &operator+=(const BreakCounts &o)
    {
        lf += o.lf;
        cr += o.cr;
        crlf += o.crlf;
        return *this;
    }
    BreakCounts &operator-=(const BreakCounts &o)
    {
        lf -= o.lf;
        cr -= o.cr;
        crlf -= o.crlf;
        return *this;
    }
    friend BreakCounts operator+(BreakCounts a, const BreakCounts &b) { return a += b; }
    friend BreakCounts operator-(BreakCounts a, const BreakCounts &b) { return a -= b; }
    bool operator==(const BreakCounts &) const = default;
};

// Breaks of data[from, to) as seen inside data[0, size): an LF is CRLF when
// a CR precedes it (even before `from`), a CR counts only when no LF follows
// it (even at `to`). Counts of adjacent ranges therefore add up exactly.
BreakCounts countBreaks(const char16_t *data, qsizetype size, qsizetype from, qsizetype to);

// The smallest x in (from, to] such that data[from, x) holds `breaks` breaks
// (counted as countBreaks does), or -1 when it holds fewer.
qsizetype findBreakEnd(const char16_t *data, qsizetype size, qsizetype from, qsizetype to, qint64 breaks);

} // namespace dexaro::textdoc
