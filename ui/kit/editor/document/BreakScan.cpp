#include "ui/kit/editor/document/BreakScan.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dexaro::textdoc {
namespace {

constexpr char16_t lf = u'\n';
constexpr char16_t cr = u'\r';

#ifdef __SSE2__
// Lane-wise sums of 16-bit counters, folded before they can overflow.
qint64 sumLanes(__m128i counters)
{
    alignas(16) quint16 lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), counters);
    qint64 sum = 0;
    for (quint16 lane : lanes)
        sum += lane;
    return sum;
}
#endif

} // namespace

BreakCounts countBreaks(const char16_t *data, qsizetype size, qsizetype from, qsizetype to)
{
    // Raw counts of LF, CR and CR-then-LF pairs whose LF lies in the range.
    qint64 lfs = 0, crs = 0, pairs = 0;
    qsizetype i = from;
    if (i < to && i > 0 && data[i] == lf && data[i - 1] == cr) {
        ++lfs;
        ++pairs;
        ++i;
    } else if (i < to) {
        // The first unit has no pair before it inside the range: count it alone.
        lfs += data[i] == lf;
        crs += data[i] == cr;
        ++i;
    }
#ifdef __SSE2__
    const __m128i vlf = _mm_set1_epi16(short(lf));
    const __m128i vcr = _mm_set1_epi16(short(cr));
    while (to - i >= 8) {
        __m128i clf = _mm_setzero_si128(), ccr = clf, cpair = clf;
        const qsizetype stop = i + std::min<qsizetype>((to - i) & ~qsizetype(7), 8 * 32000);
        for (; i < stop; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i - 1));
            const __m128i isLf = _mm_cmpeq_epi16(units, vlf);
            clf = _mm_sub_epi16(clf, isLf);
            ccr = _mm_sub_epi16(ccr, _mm_cmpeq_epi16(units, vcr));
            cpair = _mm_sub_epi16(cpair, _mm_and_si128(isLf, _mm_cmpeq_epi16(before, vcr)));
        }
        lfs += sumLanes(clf);
        crs += sumLanes(ccr);
        pairs += sumLanes(cpair);
    }
#endif
    for (; i < to; ++i) {
        if (data[i] == lf) {
            ++lfs;
            pairs += data[i - 1] == cr;
        } else if (data[i] == cr) {
            ++crs;
        }
    }
    BreakCounts counts;
    counts.crlf = pairs;
    counts.lf = lfs - pairs;
    // A CR whose LF is inside the range was paired; one at the end pairs with data[to].
    qint64 pairedCrs = pairs - (to > from && from > 0 && data[from] == lf && data[from - 1] == cr ? 1 : 0);
    if (to > from && to < size && data[to - 1] == cr && data[to] == lf)
        ++pairedCrs;
    counts.cr = crs - pairedCrs;
    return counts;
}

qsizetype findBreakEnd(const char16_t *data, qsizetype size, qsizetype from, qsizetype to, qint64 breaks)
{
    if (breaks <= 0)
        return breaks == 0 ? from : -1;
    qint64 seen = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t unit = data[i];
        if (unit == lf || (unit == cr && (i + 1 >= size || data[i + 1] != lf))) {
            if (++seen == breaks)
                return i + 1;
        }
    }
    return -1;
}

} // namespace dexaro::textdoc
