#include "analysis/workbench/display/extremes.h"

#include "platform/parallel/worker_pool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Runs of the data read by one task of a parallel pass: long enough that starting the task
// costs nothing next to reading it, short enough that a whole spectrum keeps every worker busy.
constexpr std::size_t kRun = std::size_t(1) << 16;
// Below this many samples a pass reads on the calling thread alone.
constexpr std::size_t kParallelSamples = std::size_t(1) << 20;

// Smallest and largest non-NaN sample of v[0 .. count-1]; (+inf, -inf) when there is none.
Extremes serialExtremes(const float* v, std::size_t count) {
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
    return {lo, hi};
}

void widen(Extremes& e, const Extremes& with) {
    e.min = std::min(e.min, with.min);
    e.max = std::max(e.max, with.max);
}

constexpr Extremes kNone{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

// A run of one piece of the data, read by one task.
struct PieceRun {
    int piece;
    long first, end;
};

// Extremes of every piece [cuts[k], cuts[k+1]) for k in `wanted` (others stay kNone), with
// NaN samples passed over. A long total is cut into runs read on the worker pool, each into
// its own result, and the runs of a piece are then folded in order: the data is read once,
// by every core, which a sample array fresh from the disk or the transform (and so in no
// core's cache) needs to be read at the memory's speed.
std::vector<Extremes> piecesExtremes(const float* data, const std::vector<long>& cuts,
                                     const std::vector<int>& wanted, int pieces) {
    std::vector<Extremes> piece(static_cast<std::size_t>(pieces), kNone);
    std::size_t total = 0;
    for (int k : wanted)
        total += static_cast<std::size_t>(cuts[k + 1] - cuts[k]);
    if (total < kParallelSamples) {
        for (int k : wanted)
            piece[k] = serialExtremes(data + cuts[k], static_cast<std::size_t>(cuts[k + 1] - cuts[k]));
        return piece;
    }
    std::vector<PieceRun> runs;
    runs.reserve(total / kRun + wanted.size());
    for (int k : wanted)
        for (long at = cuts[k]; at < cuts[k + 1]; at += static_cast<long>(kRun))
            runs.push_back({k, at, std::min(cuts[k + 1], at + static_cast<long>(kRun))});
    std::vector<Extremes> ofRun(runs.size());
    passes::runOnWorkers(static_cast<int>(runs.size()), [&](int r) {
        ofRun[r] =
            serialExtremes(data + runs[r].first, static_cast<std::size_t>(runs[r].end - runs[r].first));
    });
    for (std::size_t r = 0; r < runs.size(); ++r)
        widen(piece[runs[r].piece], ofRun[r]);
    return piece;
}

// The extremes of a range whose samples were all NaN are that range's first sample.
Extremes orFirstSample(const Extremes& e, const float* v) {
    return e.min > e.max ? Extremes{v[0], v[0]} : e;
}

} // namespace

Extremes RangeExtremes(const float* v, std::size_t count) {
    if (count == 0)
        return {};
    if (count < kParallelSamples) // the short runs of zooms and slide steps: no set-up at all
        return orFirstSample(serialExtremes(v, count), v);
    const std::vector<long> cuts{0, static_cast<long>(count)};
    return orFirstSample(piecesExtremes(v, cuts, {0}, 1)[0], v);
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
    std::vector<int> wanted;
    for (int k = 0, depth = 0; k < pieces; ++k) {
        depth += cover[k];
        if (depth > 0) {
            wanted.push_back(k);
        }
    }
    const std::vector<Extremes> piece = piecesExtremes(data.data(), cuts, wanted, pieces);

    std::vector<Extremes> out(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const int first = pieceOf(ranges[i].first), end = pieceOf(ranges[i].last + 1);
        Extremes e = piece[first];
        for (int k = first + 1; k < end; ++k)
            widen(e, piece[k]);
        out[i] = orFirstSample(e, data.data() + ranges[i].first);
    }
    return out;
}
