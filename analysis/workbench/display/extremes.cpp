#include "analysis/workbench/display/extremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

Extremes RangeExtremes(const float* v, std::size_t count) {
    if (count == 0)
        return {};
    float lo = std::numeric_limits<float>::infinity();
    float hi = -lo;
    std::size_t i = 0;
#if defined(__SSE__)
    // minps/maxps return their second operand when either is NaN, so keeping the running
    // extremes second skips NaN samples the way the scalar tail below does.
    if (count >= 16) {
        __m128 mn0 = _mm_set1_ps(lo), mn1 = mn0, mx0 = _mm_set1_ps(hi), mx1 = mx0;
        for (; i + 8 <= count; i += 8) {
            const __m128 a = _mm_loadu_ps(v + i);
            const __m128 b = _mm_loadu_ps(v + i + 4);
            mn0 = _mm_min_ps(a, mn0);
            mn1 = _mm_min_ps(b, mn1);
            mx0 = _mm_max_ps(a, mx0);
            mx1 = _mm_max_ps(b, mx1);
        }
        alignas(16) float mn[4], mx[4];
        _mm_store_ps(mn, _mm_min_ps(mn0, mn1));
        _mm_store_ps(mx, _mm_max_ps(mx0, mx1));
        for (int k = 0; k < 4; ++k) {
            lo = std::min(lo, mn[k]);
            hi = std::max(hi, mx[k]);
        }
    }
#endif
    for (; i < count; ++i) {
        if (v[i] < lo)
            lo = v[i];
        if (v[i] > hi)
            hi = v[i];
    }
    if (lo > hi) // every sample was NaN
        return {v[0], v[0]};
    return {lo, hi};
}

namespace {

// (int) of a position, with non-numbers read as 0 and huge values held inside long.
long indexOf(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<long>(std::clamp(v, -1e15, 1e15));
}

} // namespace

IndexRange ClampedBin(std::size_t size, double lo, double hi) {
    const long n = static_cast<long>(size);
    const long a = indexOf(lo);
    const long b = indexOf(hi);
    long start = std::max(std::min(a, b), 0L);
    if (start >= n)
        start = std::max(n - 2, 0L);
    long end = std::max(a, b);
    if (end >= n)
        end = n - 1;
    return {start, std::max(end, start)};
}

float ClampedSampleAt(std::span<const float> data, long i) {
    if (data.empty())
        return 0.0f;
    return data[static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(data.size()) - 1))];
}

Extremes ClampedBinExtremes(std::span<const float> data, double lo, double hi) {
    if (data.empty())
        return {};
    const IndexRange r = ClampedBin(data.size(), lo, hi);
    return RangeExtremes(data.data() + r.first, static_cast<std::size_t>(r.last - r.first + 1));
}

std::vector<Extremes> RangesExtremes(std::span<const float> data, const std::vector<IndexRange>& ranges) {
    // Cut points: every range is the run of pieces between its first index and one past its last.
    std::vector<long> cuts;
    cuts.reserve(2 * ranges.size());
    for (const IndexRange& r : ranges) {
        cuts.push_back(r.first);
        cuts.push_back(r.last + 1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const int pieces = static_cast<int>(cuts.size()) - 1;
    if (pieces <= 0)
        return std::vector<Extremes>(ranges.size());

    // Only pieces some range covers are read.
    std::vector<int> cover(cuts.size(), 0);
    auto pieceOf = [&](long at) {
        return static_cast<int>(std::lower_bound(cuts.begin(), cuts.end(), at) - cuts.begin());
    };
    for (const IndexRange& r : ranges) {
        ++cover[pieceOf(r.first)];
        --cover[pieceOf(r.last + 1)];
    }
    std::vector<Extremes> piece(static_cast<std::size_t>(pieces));
    std::vector<int> wanted;
    for (int k = 0, depth = 0; k < pieces; ++k) {
        depth += cover[k];
        if (depth > 0) {
            wanted.push_back(k);
        }
    }
    // One thread reads faster than the memory bus feeds several, and starts nothing.
    for (int k : wanted)
        piece[k] = RangeExtremes(data.data() + cuts[k], static_cast<std::size_t>(cuts[k + 1] - cuts[k]));

    std::vector<Extremes> out(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const int first = pieceOf(ranges[i].first), end = pieceOf(ranges[i].last + 1);
        Extremes e = piece[first];
        for (int k = first + 1; k < end; ++k) {
            e.min = std::min(e.min, piece[k].min);
            e.max = std::max(e.max, piece[k].max);
        }
        out[i] = e;
    }
    return out;
}
