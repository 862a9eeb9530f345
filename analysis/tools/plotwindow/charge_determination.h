// Charge of a peak on the displayed points of a plot window, judged without an isotope model:
// from the spacing of its isotope peaks (1.00335/z) or from its neighbouring charge states
// (proton mass 1.00727647). The points run from high to low m/z: x[0] is the highest m/z.
// Qt-free.
#pragma once

#include "analysis/tools/plotwindow/free_heights.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

inline constexpr double kIsotopePeakSpacing = 1.00335;

// What a charge score read that marking points may change: the kept height of a ladder rung at
// `point` (the kept word it used), or whether point `point` or the one after it was marked (the
// word kMarkPair, with 1 added when one was).
struct ScoreRead {
    int point;
    std::uint64_t word;
    static constexpr std::uint64_t kMarkPair = std::uint64_t{1} << 63;
};
using ScoreReads = std::vector<ScoreRead>;
inline constexpr double kChargeProtonMass = 1.00727647;

// The points a charge determination works on, with the charge marks of the points already
// given to a cluster (0 = free).
struct ChargeScan {
    std::span<const double> x;
    std::span<const float> y;
    std::vector<int16_t> marks; // set through mark()
    double accuracyPpm = 100.0; // mass accuracy of the charge-ladder height search

    bool falling; // the m/z never rise with the index: the searches below may bisect

    ChargeScan(std::span<const double> xs, std::span<const float> ys);
    int n() const { return static_cast<int>(x.size()); }
    // Read atomically, as mark() stores: threads that score the charges of a point, or work
    // out noise thresholds ahead of a deconvolution, may read the marks while points are
    // marked.
    bool marked(int i) const {
        return std::atomic_ref<int16_t>(const_cast<int16_t&>(marks[i])).load(std::memory_order_relaxed) != 0;
    }
    // Gives point i to a cluster of charge z.
    void mark(int i, int16_t z);
    static bool NeverRising(std::span<const double> xs);

    // The tallest free intensity of the points a .. b, from the first call on through a
    // structure kept up to date by mark() (-infinity when none is free).
    float tallestFree(int a, int b) const;
    // get_max_height: the highest free intensity within the mass accuracy around point i, point
    // i's own height being `fallback` when it is marked. What it takes from the points is kept
    // by point once worked out, and forgotten around a point when it is marked.
    // With `reads`, the kept word the height came from is added to them (only ever when the
    // heights are kept).
    double heightWithinAccuracy(int i, double fallback, ScoreReads* reads = nullptr) const;
    // Whether what a score read (its heights with point i's fallback `fallback`) still comes
    // out the same: a height whose kept word has since been forgotten is worked out again and
    // compared. Sound only while no point is being marked.
    bool readsUnchanged(std::span<const ScoreRead> reads, double fallback) const;
    // Makes ready what the height searches keep, for the accuracy set: from then on several
    // threads may search heights and score charges at once. Scores are sound while no point is
    // marked (nor the accuracy changed); a thread that scores while points are marked reads
    // within the points all the same, and keeps no height it worked out from marks that
    // changed under it.
    // Whether the heights are kept, which recording what a score read asks for.
    bool prepareHeights() const;
    // On a falling axis, the first index at which `holds` (true of a first stretch of the m/z,
    // false of the rest, changing at or next to `target`) is false: n when it holds throughout.
    template <class Holds> int stretchEnd(double target, Holds holds) const;

private:
    // On a falling axis of positive m/z, an even grid over 1/m/z (even in frequency on the
    // axes of a transform, with a few points a step): stepStart_[c] is the first point at or
    // past step c. A search looks up the step of its m/z and bisects the few points of it.
    static constexpr int kPointsPerStep = 2;
    std::vector<int> stepStart_;
    double inverseLow_ = 0, stepsPerInverse_ = 0;
    int stepOf(double inverse) const;
    // The tallest free intensity of the stretch within the accuracy around point i, point i
    // included (-infinity when none is free).
    float tallestFreeWithinAccuracy(int i) const;
    // Whether the heights within the accuracy are kept, and (when not yet) starts keeping them.
    bool keepsHeights() const;
    void forgetHeightsAround(int i);
    mutable std::optional<FreeHeights> freeHeights_;
    // By point, for the accuracy `heightsPpm_`: the tallest free intensity within the accuracy
    // (the float's bits) and what point i's own height is (the Own in the two bits above them),
    // in one word so that a ladder step reads one place and threads scoring at once may fill it
    // in. Unknown until worked out: zero at first (the memory comes zeroed and untouched until
    // used), and when forgotten, the count of forgettings so far in the bits above the Own. A
    // height is kept only if the word is still the one read before it was worked out: one
    // worked out from marks read before a forgetting is never kept after it.
    enum Own : std::uint64_t { Unknown, Free, FreeNotANumber, Marked };
    // The height a kept word (never Unknown) gives point i.
    double keptHeight(int i, std::uint64_t kept, double fallback) const;
    static constexpr int kOwnShift = 32, kForgettingShift = 34;
    static constexpr std::uint32_t kForgettings = (1u << 30) - 1; // counted 1 .. this, over again
    std::uint32_t forgettings_ = 0;
    struct FreeDeleter {
        void operator()(std::uint64_t* p) const;
    };
    mutable std::unique_ptr<std::uint64_t[], FreeDeleter> heights_;
    mutable double heightsPpm_ = 0;
};

// The walks of the ladders over the m/z, as index searches: by bisection on a falling axis,
// point by point on any other, with the same index either way.
// Walking up from `from` (at most n - 1) while the m/z lies above `target`: where it stops.
int FirstNotAbove(const ChargeScan& s, int from, double target);
// Walking down from `from` toward 0 while the m/z lies below `target`: where it stops (the last
// point at or above the target, or 0).
int LastNotBelow(const ChargeScan& s, int from, double target);

// Extent (left, right) of the peak around `start`, searched at most `range` points each way
// with sums of `w` points on the left side.
std::pair<int, int> find_peak(int n, std::span<const float> y, int start, int range, int w, float threshold);

struct PeakTop {
    int top = 0;
    float best = 0;
};
// The highest point of the run of points above y[a] next to a (15 points up, 16 down).
PeakTop PeakTopFrom(std::span<const float> y, int a);
// The peak top from i when its height is above `level`, else -1.
int find_peaktop(std::span<const float> y, int i, float level);

struct NoiseThreshold {
    double threshold = 0, mean = 0, sd = 0;
};

// Prefix sums and block maxima over a whole display, built once, so that the threshold of
// any range costs the number of peaks cut from it rather than the length of the range.
class RangeStatistics {
public:
    explicit RangeStatistics(std::span<const float> y);
    // Index of the largest value in [a, b] (the first on ties).
    int maxIndex(int a, int b) const;
    // Sum of (y - shift) and of its square over [a, b]: the difference of the running sums
    // from the first point up to b and up to a.
    double sum(int a, int b) const { return prefix(b + 1).sum - prefix(a).sum; }
    double squares(int a, int b) const { return prefix(b + 1).squares - prefix(a).squares; }
    double shift() const { return shift_; }

private:
    static constexpr int kBlock = 16;  // points of a block
    static constexpr int kLevels = 11; // spans of 1, 2, 4 .. 1024 blocks
    struct Best {
        float value;
        int index; // -1: none
    };
    static Best better(Best a, Best b);
    Best scan(int a, int b) const;
    Best blockRange(int a, int b) const; // blocks a .. b
    std::span<const float> y_;
    // levels_[k][j]: the best point of the 2^k blocks from block j.
    std::vector<std::vector<Best>> levels_;
    // The running sums before the first point of every block, each point's term added in turn:
    // the running sum before any point is the one of its block with the block's earlier terms
    // added in the same order, the same double as a table of every running sum would hold, in
    // a sixteenth of the memory.
    struct Sums {
        double sum, squares;
    };
    Sums prefix(int i) const;
    std::vector<Sums> blockSums_;
    double shift_ = 0;
};

// Threshold and noise statistics of the points from..to (inclusive): the peaks are cut away
// from the tallest down until the tallest left is within 3 standard deviations of the mean.
// With `stats` (built over the same y) the cuts are counted through it.
NoiseThreshold auto_find_threshold(int n, std::span<const float> y, int from, int to,
                                   const RangeStatistics* stats = nullptr);

// The scores below add what they read of the marks to `reads` when given: a score comes out the
// same later as long as that still reads the same (ChargeScan::readsUnchanged).
// Isotope-ladder score of charge z at point i; flag 0 makes marked points count as T/2.
double score_low_charge(const ChargeScan& s, int i, int z, double T, int flag, ScoreReads* reads = nullptr);
// The highest free intensity within the mass accuracy around point i (`fallback` when i is
// marked and nothing free is higher).
double get_max_height(const ChargeScan& s, int i, double fallback, ScoreReads* reads = nullptr);
// Charge-ladder score of charge z at point i.
double score_high_charge(const ChargeScan& s, int i, int z, double T, ScoreReads* reads = nullptr);

// -1 when point i is below T, 0 when no charge scores above 0, else the charge.
int determine_low_charge(const ChargeScan& s, int i, double T, int flag);
// The charges the isotope-spacing scores try: 1 to this.
inline constexpr int kMaxCandidateCharge = 32;
int determine_mixed_charge(const ChargeScan& s, int i, double T);
int determine_high_charge(const ChargeScan& s, int i, double T, double maxMassKDa);

// The two charge choices above as their parts, for scoring the charges on several threads: the
// number of charges scored at point i (1 .. that; -1 when the choice is -1 without scoring),
// the score of one, and the choice among the scores.
int MixedChargeCount(const ChargeScan& s, int i, double T);
double MixedChargeScore(const ChargeScan& s, int i, int z, double T, ScoreReads* reads = nullptr);
int HighChargeCount(const ChargeScan& s, int i, double T, double maxMassKDa);
// The first charge of the largest score, from a best of -100; 0 when that score is not above
// 0. Charges may be offered in any order with the same choice.
struct ChargeChoice {
    double best = -100;
    int winner = 0;
    void offer(int z, double score) {
        if (score > best || (score == best && z < winner)) {
            best = score;
            winner = z;
        }
    }
    void offer(const ChargeChoice& other) {
        if (other.winner > 0)
            offer(other.winner, other.best);
    }
    int charge() const { return best > 0 ? winner : 0; }
};

// Index range of the points whose m/z lies within `width` of x[i].
std::pair<int, int> bg_range(std::span<const double> x, int i, double width);
// Linear interpolation of y at m/z m over the falling x; 0 outside [x[n-1], x[0]], -1 for
// a single point.
double find_intensity(std::span<const double> x, std::span<const float> y, double m);
