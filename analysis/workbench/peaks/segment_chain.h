// The segments the peak search walks through: from a start (the range start or a valley) the
// three-point smoothed signal climbs, then descends to the next valley, where the next segment
// starts. The chain depends on the samples alone, never on the noise levels, so it can be laid
// out on all threads first; the indexed chain then lets a walk begin at any block of points.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/calibration/calibration_laws.h"

#include <vector>

// One segment: from start s the smoothed signal climbs while it exceeds the raw sample at the
// centre of the previous window, stopping at j, then descends to the valley e.
struct Segment {
    int s = 0, j = 0, e = 0;
    double top = 0; // the raw sample at j when the climb moved, else 0
};

// Walks the chain from start s, calling visit(segment) for each complete segment whose start
// lies before `stop`. Returns the next segment's start, or `end` once the chain meets the end
// of the range (a segment whose climb reaches `end` is never complete).
template <class Visit> int walkSegments(const float* x, int s, int stop, int end, Visit&& visit) {
    auto smoothed = [x](int i) { return 0.25 * x[i] + 0.5 * x[i + 1] + 0.25 * x[i + 2]; };
    while (s < stop) {
        double prev = 0;
        int j = s;
        while (j < end && smoothed(j) > prev) {
            prev = x[j + 1];
            ++j;
        }
        if (j >= end)
            return end;
        // Descend while each smoothed value exceeds the next one; the valley is at most `end`.
        int e = j + 1;
        double here = smoothed(j);
        while (e < end) {
            const double next = smoothed(e);
            if (!(here > next))
                break;
            here = next;
            ++e;
        }
        visit(Segment{s, j, e, prev});
        if (e >= end)
            return end;
        s = e;
    }
    return s;
}

// m/z of a data point exactly as SPt_tomass gives it, with the law built once.
struct PointMass {
    callaw::FrequencyAxis axis;
    callaw::Law law;
    explicit PointMass(const SpectrumRecord& r) : axis(r), law(r) {}
    double operator()(double point) const {
        return law.toMass(axis.toFrequency(point), callaw::kSingleMassPolicy);
    }
};

// The chain over the data points [start, end] cut into blocks of kBlock points: for every block
// the first chain start at or after its first point, and bounds of the m/z after the valley,
// m/z(e + 1), of the segments starting in it. Built on all threads: each chunk of blocks is
// walked from its own first point, then joined to the true chain, which meets it within a few
// segments (a chunk is walked again from the true entry in the rare case it does not).
class SegmentChain {
public:
    static constexpr int kBlock = 512;
    static constexpr int kBlocksPerChunk = 64;
    static constexpr int kChunk = kBlock * kBlocksPerChunk;

    SegmentChain(const float* x, int start, int end, const PointMass& mass);

    int start() const { return start_; }
    int end() const { return end_; }
    int blockCount() const { return static_cast<int>(entry_.size()); }
    int chunkCount() const { return (blockCount() + kBlocksPerChunk - 1) / kBlocksPerChunk; }
    int blockEnd(int b) const { return std::min(end_, start_ + (b + 1) * kBlock); }
    int chunkBegin(int k) const { return start_ + k * kChunk; }
    int chunkEnd(int k) const { return std::min(end_, start_ + (k + 1) * kChunk); }
    // First chain start at or after the block's first point (`end` when there is none).
    int entry(int b) const { return entry_[static_cast<std::size_t>(b)]; }
    // Bounds of m/z(e + 1) over the block's segments (low > high: none; NaN-safe: infinite).
    double massLow(int b) const { return low_[static_cast<std::size_t>(b)]; }
    double massHigh(int b) const { return high_[static_cast<std::size_t>(b)]; }

    template <class Visit> int walk(int s, int stop, Visit&& visit) const {
        return walkSegments(x_, s, stop, end_, visit);
    }

private:
    struct Probe; // the first starts a chunk's own walk found in its first block
    int walkChunk(int k, int from, Probe* probe);
    bool joinChunk(int k, int entry, const Probe& probe);
    void widen(int b, double m);

    const float* x_;
    int start_, end_;
    const PointMass& mass_;
    std::vector<int> entry_;
    std::vector<double> low_, high_;
};
