#include "analysis/tools/plotwindow/plot_deconvolution.h"

#include "analysis/tools/plotwindow/charge_scores_ahead.h"
#include "analysis/tools/plotwindow/cluster_spacing.h"
#include "analysis/tools/plotwindow/envelope_labels.h"
#include "analysis/tools/plotwindow/ladder_harmonics.h"
#include "analysis/tools/plotwindow/mass_limit_ladder.h"
#include "analysis/tools/plotwindow/peak_skirts.h"
#include "analysis/tools/plotwindow/shared_charge_scores.h"
#include "analysis/tools/plotwindow/sidelobe_guard.h"
#include "platform/parallel/work_signal.h"
#include "platform/parallel/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>

std::string ChargeLabelText(double mz, int z) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%10.4f (%d+)", (mz - kChargeProtonMass) * z, z);
    return buf;
}

namespace {

// The region of a peak's noise estimate: 4 m/z either side of point p, as [first, last]: the
// last point before the first one at or below x_p - 4, and the last point before p, walking
// down, at or above x_p + 4 (0 when none). The m/z fall with the index, so both ends are
// found by bisection.
std::pair<int, int> noiseRegion(std::span<const double> x, int p) {
    const double low = x[p] - 4, high = x[p] + 4;
    const auto j = std::partition_point(x.begin() + p + 1, x.end(), [&](double v) { return !(v <= low); });
    int i = p;
    if (p > 0) {
        const auto above =
            std::partition_point(x.begin(), x.begin() + p, [&](double v) { return v >= high; });
        i = std::max(static_cast<int>(above - x.begin()) - 1, 0);
    }
    return {i, static_cast<int>(j - x.begin()) - 1};
}

NoiseThreshold regionThreshold(std::span<const double> x, std::span<const float> y, int p,
                               const RangeStatistics* stats = nullptr) {
    const auto [from, to] = noiseRegion(x, p);
    return auto_find_threshold(static_cast<int>(x.size()), y, from, to, stats);
}

// The points of a display in descending order of intensity, handed out one at a time. An
// intensity that is not a number (a damaged sample) ranks below every other. The points are
// counted into value buckets; the points of a band of buckets from the top are put in place
// when the run reaches the band (a run usually ends long before the bands of the noise), and
// each bucket is sorted when the run reaches it.
class DescendingOrder {
public:
    explicit DescendingOrder(std::span<const float> y) : y_(y) {
        const int n = static_cast<int>(y.size());
        if (n == 0)
            return;
        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (float v : y)
            if (std::isfinite(v)) {
                low = std::min<double>(low, v);
                high = std::max<double>(high, v);
            }
        low_ = std::isfinite(low) ? low : 0;
        const double range = high - low;
        scale_ = range > 0 ? (kBuckets - 1) / range : 0;
        start_.assign(kBuckets + 1, 0);
        for (float v : y)
            ++start_[bucketOf(v) + 1];
        for (int b = 0; b < kBuckets; ++b)
            start_[b + 1] += start_[b];
        band_ = std::max(1 << 12, n / 64);
        bucket_ = bandLow_ = kBuckets;
        pos_ = end_ = 0;
    }
    int next() {
        while (pos_ == end_) {
            --bucket_;
            if (bucket_ < bandLow_)
                placeBand();
            pos_ = start_[bucket_];
            end_ = start_[bucket_ + 1];
            std::sort(order_.begin() + (pos_ - base_), order_.begin() + (end_ - base_),
                      [&](int a, int b) { return rank(y_[a]) > rank(y_[b]); });
        }
        return order_[pos_++ - base_];
    }

private:
    static constexpr int kBuckets = 1 << 16;
    static float rank(float v) { return std::isnan(v) ? -std::numeric_limits<float>::infinity() : v; }
    int bucketOf(float v) const {
        const double b = (static_cast<double>(v) - low_) * scale_;
        if (!(b > 0))
            return 0;
        return b < kBuckets - 1 ? static_cast<int>(b) : kBuckets - 1;
    }
    // The buckets from bucket_ down holding at least band_ points, each in the order of the
    // points' indices, as the whole order would hold them.
    void placeBand() {
        const int high = bucket_;
        bandLow_ = high;
        while (bandLow_ > 0 && start_[high + 1] - start_[bandLow_] < band_)
            --bandLow_;
        base_ = start_[bandLow_];
        order_.resize(static_cast<std::size_t>(start_[high + 1] - base_));
        std::vector<int> fill(start_.begin() + bandLow_, start_.begin() + high + 1);
        const int n = static_cast<int>(y_.size());
        for (int i = 0; i < n; ++i) {
            const int b = bucketOf(y_[i]);
            if (b >= bandLow_ && b <= high)
                order_[fill[b - bandLow_]++ - base_] = i;
        }
    }
    std::span<const float> y_;
    double low_ = 0, scale_ = 0;
    std::vector<int> start_, order_;
    int band_ = 0, bandLow_ = 0, base_ = 0;
    int bucket_ = 0, pos_ = 0, end_ = 0;
};

} // namespace

ChargeAndMassResult ChargeAndMass(std::span<const double> x, std::span<const float> y) {
    ChargeAndMassResult r;
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (n == 0)
        return r;
    float best = 0;
    for (int k = 0; k < n; ++k)
        if (y[k] > best) {
            best = y[k];
            r.peak = k;
        }
    const int p = r.peak;
    r.mz = x[p];
    r.labelHeight = 0.95 * y[p];
    r.noise = regionThreshold(x, y, p);
    ChargeScan scan(x.first(n), y.first(n));
    r.charge = n >= 2 ? determine_low_charge(scan, p, r.noise.threshold, 2) : -1;
    if (r.charge > 0) {
        const SupportedCharge held = ChargeSupportedByLines(scan, p, r.noise, r.charge);
        r.charge = held.charge;
        // The whole cluster decides whether the charge lies above the candidates: where its lines
        // support a charge of 32 or below, a spacing of two neighbouring tops that reads more
        // (a few points apart, 29-34 for a 32+) does not count. Where they support none, the
        // charge is said to lie above the candidates when the data leave only such charges open
        // above the one scored, or the straight line through the cluster's tops cannot part it
        // from 33 (without such a line, when the tops beside the peak lie closer than 32's).
        bool above = held.charge > kMaxCandidateCharge;
        if (held.charge <= 0) {
            const auto reading = ReadClusterCharge(scan, p, r.noise);
            above = held.lowestOpenAbove > kMaxCandidateCharge ||
                    (reading ? reading->charge + 2.5 * reading->error >= kMaxCandidateCharge + 0.5
                             : ChargeAboveCandidates(scan, p, r.noise).has_value());
        }
        r.aboveCandidates = above;
    } else {
        r.aboveCandidates = n >= 2 && ChargeAboveCandidates(scan, p, r.noise).has_value();
    }
    r.mass = (r.mz - kChargeProtonMass) * r.charge;
    r.spacingUnresolved = r.charge > 0 && !IsotopeSpacingResolved(scan, p, r.charge, r.noise);
    return r;
}

std::string ChargeAndMassLabel(const ChargeAndMassResult& r) {
    if (r.aboveCandidates)
        return "charge above " + std::to_string(kMaxCandidateCharge) + " not determined";
    if (r.charge <= 0 || r.spacingUnresolved)
        return "charge not determined";
    return ChargeLabelText(r.mz, r.charge);
}

std::string StatesAboveCandidatesNote(const DeconvolutionResult& result) {
    const int count = result.statesAboveCandidates;
    if (count <= 0)
        return {};
    const std::string which = count == 1 ? "1 cluster was left unlabelled: its"
                                         : std::to_string(count) + " clusters were left unlabelled: their";
    return which + " isotope peaks lie closer than those of charge " + std::to_string(kMaxCandidateCharge) +
           "+, the highest charge the isotope spacing is scored for, and the charge found would be a "
           "fraction of the true one. Poorly Resolved Isotopic Peaks finds such charges from the "
           "neighbouring charge states.";
}

void MassGridOutput::truncate(std::size_t keep) {
    while (masses.size() > keep) {
        entryOfGridPoint.erase(gridIndex.back());
        gridIndex.pop_back();
        masses.pop_back();
        intensities.pop_back();
    }
}

int incorporate(ChargeScan& scan, int from, int to, int z, double base, MassGridOutput& out) {
    const auto& x = scan.x;
    const auto& y = scan.y;
    if (to < from)
        return 0;
    // Masses and intensities in double: samples near the largest float differ by more than a
    // float holds, and clusters add up on one grid point.
    std::vector<double> mass, intensity;
    mass.reserve(to - from + 1);
    intensity.reserve(to - from + 1);
    for (int t = from; t <= to; ++t) {
        // A point at or below one proton mass has no neutral mass: it is left out, unmarked.
        const double m = (x[t] - kChargeProtonMass) * z;
        if (!(m > 0) || !std::isfinite(m))
            continue;
        mass.push_back(m);
        if (!scan.marked(t)) {
            // A sample that is not finite has no intensity to carry over: it adds nothing.
            const double v = static_cast<double>(y[t]) - base;
            intensity.push_back(std::isfinite(v) ? v : 0.0);
            scan.mark(t, static_cast<int16_t>(z));
        } else {
            intensity.push_back(0);
        }
    }
    const int len = static_cast<int>(mass.size());
    if (len == 0)
        return 0;
    const double high = mass.front(), low = mass.back();
    const double R = out.R;
    const double q = 1 + 1 / R;
    // The grid points from 1.5 steps below the cluster to a few steps above it, counted in
    // double: an axis with a gap inside a cluster asks for more than any integer holds (the
    // walk then ends when the output is full).
    const double steps = (high - low) * R / low + 5;
    const double start = std::log(low / out.m0) / std::log(q) - 1.5;
    if (!(steps >= 1) || !(std::fabs(start) < 1e15))
        return 0;
    const long long N = steps < 1e15 ? static_cast<long long>(steps) : static_cast<long long>(1e15);
    const long long e = static_cast<long long>(start);
    double g = std::pow(q, static_cast<double>(e)) * out.m0;
    if (!(g > 0) || !std::isfinite(g))
        return 0;
    int appended = 0;
    int seg = len - 1; // mass[seg] <= g <= mass[seg - 1] once g lies within the cluster
    // The grid's count runs a few steps past the cluster's highest mass where the cluster is
    // narrow beside its mass, as every real one is. Where its points span masses of very
    // different size (a display whose m/z steps are far from even) the count would run the grid
    // thousands of steps past the cluster, to masses no float holds: the walk ends a few steps
    // past the cluster, and at the first grid mass that is not finite.
    constexpr int kStepsPast = 8;
    int past = 0;
    for (long long k = 0; k < N; ++k, g *= q) {
        if (!std::isfinite(g) || (g > high && ++past > kStepsPast))
            break;
        double value = 0;
        if (!(g > high || g < low)) {
            while (seg > 0 && mass[seg - 1] < g)
                --seg;
            if (seg == 0 || mass[seg - 1] == mass[seg]) {
                value = intensity[seg];
            } else {
                const double m1 = mass[seg], m2 = mass[seg - 1];
                value = intensity[seg] + (intensity[seg - 1] - intensity[seg]) * (g - m1) / (m2 - m1);
            }
        }
        // Every cluster's grid lies on the one series m0·q^k, so the entry within 0.02 of a
        // step of this grid point is the entry of the same series index.
        const long long index = e + k;
        auto it = out.entryOfGridPoint.find(index);
        if (it != out.entryOfGridPoint.end() && std::fabs(g - out.masses[it->second]) <= 0.02 * g / R) {
            out.intensities[it->second] += value;
        } else if (out.masses.size() < out.capacity) {
            out.entryOfGridPoint[index] = out.masses.size();
            out.masses.push_back(g);
            out.gridIndex.push_back(index);
            out.intensities.push_back(value);
            ++appended;
        } else {
            break; // the output is full
        }
    }
    return appended;
}

double GridResolution(std::span<const double> x) {
    const int n = static_cast<int>(x.size());
    if (n < 2)
        return 0;
    const double m0 = x[n - 1];
    constexpr int kGaps = 16;
    std::vector<double> gaps;
    for (int k = std::max(1, n - kGaps); k < n; ++k)
        gaps.push_back(x[k - 1] - x[k]);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    const double median = gaps[gaps.size() / 2];
    const double last = x[n - 2] - x[n - 1];
    const double spacing = last > 0.5 * median && last < 2 * median ? last : median;
    const double R = m0 / spacing;
    return spacing > 0 && m0 > 0 && R <= kMaxGridResolution ? R : 0;
}

namespace {

// One run of the deconvolution: the points handed to `take` from the most intense down, each
// with its noise threshold, are given a charge and their clusters moved onto the mass grid.
class DeconvolutionRun {
public:
    DeconvolutionRun(std::span<const double> x, std::span<const float> y,
                     const DeconvolutionSettings& settings, DeconvolutionResult& result, MassGridOutput& out)
        : x_(x), y_(y), n_(static_cast<int>(x.size())), settings_(settings), scan_(x, y), result_(result),
          out_(out) {
        scan_.accuracyPpm = settings.accuracyPpm;
    }
    // Whether the m/z of the display never rise with the index.
    bool falling() const { return scan_.falling; }
    // From now on the charges of the ladder modes are scored by the run's tasks together:
    // whether they may also be scored ahead (what a score read of the marks can be told).
    bool shareCharges(SharedChargeScores& shared, const std::atomic<bool>& stop) {
        shared_ = &shared;
        stop_ = &stop;
        return scan_.prepareHeights();
    }
    // Puts out the charges of point p, next in line with noise `noise`, to be scored ahead
    // (none when the point would end the run or has no charges to score).
    void putOutAhead(ChargeScoresAhead& ahead, int p, const NoiseThreshold& noise) const;
    // Scores a piece of the charges put out at `ahead`, if one is left.
    bool scoreAhead(ChargeScoresAhead& ahead, const std::atomic<std::uint32_t>& takes) const {
        return ahead.help(scan_, takes);
    }
    // Whether point p may start a cluster: it is free and lies on no peak already given to one.
    bool startable(int p) const { return !scan_.marked(p) && !onTakenPeak_[p]; }
    // Whether p is already part of a cluster, read from another thread while the run goes on
    // (a worker then works out no threshold for it).
    bool markedMeanwhile(int p) const {
        return std::atomic_ref<int16_t>(const_cast<int16_t&>(scan_.marks[p]))
                   .load(std::memory_order_relaxed) != 0;
    }
    // Returns false once the run is over (the point is too weak, the grid is full, or a stop
    // came while the point's charges were being scored). The charges put out at `ahead` are
    // chosen among there, with the scores worked out ahead that still hold after `takes`.
    bool take(int p, const NoiseThreshold& noise, ChargeScoresAhead* ahead = nullptr,
              const std::atomic<std::uint32_t>* takes = nullptr);

private:
    // Whether point p, the most intense free point left, ends the run: it stands less than the
    // S/N factor's noise deviations above the noise mean, or not above the mean at all. Where the
    // values hold no spread (a stretch of zeros or of one level, thresholded or zero-filled) the
    // first point at that level ends it: every point after it is no higher.
    bool endsRun(int p, const NoiseThreshold& noise) const {
        return settings_.snFactor * noise.sd > y_[p] - noise.mean || !(y_[p] > noise.mean);
    }
    // The charge of point p in the run's mode; nullopt when a stop came first.
    std::optional<int> charge(int p, double T, ChargeScoresAhead* ahead,
                              const std::atomic<std::uint32_t>* takes);
    std::pair<int, int> extent(int p, double T) const;
    // Whether point p stands no higher than the skirts of the peaks taken so far put there, with
    // the noise on them (as many deviations as the S/N factor asks): a peak of their noise, not
    // of a line.
    bool onSkirts(int p, const NoiseThreshold& noise) const;
    // Point p's peak, to where it falls to a minimum below T, and its sidelobes over the noise
    // within half the isotope spacing of charge z may start no cluster any more.
    void takePeak(int p, double T, int z, const NoiseThreshold& noise);
    // The free isotope peaks of a cluster of charge z at point p, toward lower m/z and then
    // higher, each top above `level` handed to `visit` (which gives it to the cluster).
    template <class Visit> void walkIsotopes(int p, int z, double level, Visit visit);
    // The m/z span of a cluster taken, from its lowest isotope peak's top to its highest, and
    // the height of the peak it was started from.
    struct Envelope {
        double low, high;
        float top;
        int charge = 0; // of a labelled cluster; 0 for a state left out above the candidates
        void widen(double mz) {
            low = std::min(low, mz);
            high = std::max(high, mz);
        }
    };
    // Whether point p is a weak peak within the envelope of a cluster taken: less than half
    // as tall as the cluster's own top, between its outermost isotope peaks.
    bool withinEnvelope(int p) const;
    // Whether point p, given charge z, is a weak point of a state already labelled at z: less
    // than half as tall as that cluster's top, within one isotope spacing of its outermost
    // isotope peaks.
    bool onLabelledState(int p, int z) const;
    std::vector<Envelope> envelopes_;
    std::span<const double> x_;
    std::span<const float> y_;
    int n_;
    const DeconvolutionSettings& settings_;
    ChargeScan scan_;
    DeconvolutionResult& result_;
    MassGridOutput& out_;
    SharedChargeScores* shared_ = nullptr;
    const std::atomic<bool>* stop_ = nullptr;
    std::vector<std::uint8_t> onTakenPeak_ = std::vector<std::uint8_t>(n_);
    PeakSkirts skirts_{y_};
};

// In the isotope-spacing modes a peak's extent runs to where it stops falling, however many
// points that is: a tall peak's base spans far more than 16 points on a long record, and the
// points of its flanks left free would start clusters (and labels) of their own. The charge
// ladder reads the neighbouring charge states' heights from the free points only, and with whole
// peaks taken the states at the ends of an envelope lose their rungs: there the extent given to
// a cluster stays within 16 points each way, and the rest of the peak is kept from starting a
// cluster while the ladder still reads it.
std::pair<int, int> DeconvolutionRun::extent(int p, double T) const {
    const int range = settings_.mode == DeconvolutionMode::PoorlyResolved ? 16 : n_;
    return find_peak(n_, y_, p, range, 2, static_cast<float>(T));
}

void DeconvolutionRun::takePeak(int p, double T, int z, const NoiseThreshold& noise) {
    const auto [l, r] = find_peak(n_, y_, p, n_, 2, static_cast<float>(T));
    // In the isotope-spacing modes the whole peak is given to the cluster.
    if (settings_.mode == DeconvolutionMode::PoorlyResolved)
        std::fill(onTakenPeak_.begin() + l, onTakenPeak_.begin() + r + 1, std::uint8_t{1});
    HoldSidelobes(x_, y_, p, l, r, 0.5 * kIsotopePeakSpacing / z, noise.mean, noise.sd, onTakenPeak_);
    skirts_.add(p, noise.mean, noise.sd);
}

bool DeconvolutionRun::onSkirts(int p, const NoiseThreshold& noise) const {
    const double skirts = skirts_.at(p);
    return skirts > 0 && !(y_[p] - noise.mean > skirts + settings_.snFactor * noise.sd);
}

template <class Visit> void DeconvolutionRun::walkIsotopes(int p, int z, double level, Visit visit) {
    const auto x = x_;
    const auto y = y_;
    const int n = n_;
    auto& scan = scan_;
    // Isotope peaks toward lower m/z.
    int pos = p;
    for (int k = 1; k <= 63; ++k) {
        const double target = x[p] - k * kIsotopePeakSpacing / z;
        // The peak top of the last isotope may be the last point, with this target still above
        // it: the walk ends there.
        if (target <= x[n - 1] || pos + 1 >= n)
            break;
        const PeakTop t = PeakTopFrom(y, FirstNotAbove(scan, pos + 1, target));
        if (!(t.best > level))
            break;
        if (scan.marked(t.top))
            continue;
        visit(t.top);
        pos = t.top;
    }
    // Isotope peaks toward higher m/z.
    pos = p;
    for (int k = 1; k <= 63; ++k) {
        const double target = x[p] + k * kIsotopePeakSpacing / z;
        if (x[0] <= target)
            break;
        const int a = LastNotBelow(scan, pos, target);
        const PeakTop t = PeakTopFrom(y, a);
        if (!(t.best > level))
            break;
        if (scan.marked(t.top)) {
            pos = std::max(a - 1, 0);
            continue;
        }
        visit(t.top);
        pos = t.top;
    }
}

bool DeconvolutionRun::withinEnvelope(int p) const {
    return std::any_of(envelopes_.begin(), envelopes_.end(), [&](const Envelope& e) {
        return x_[p] >= e.low && x_[p] <= e.high && y_[p] < 0.5f * e.top;
    });
}

bool DeconvolutionRun::onLabelledState(int p, int z) const {
    const double reach = kIsotopePeakSpacing / z;
    return std::any_of(envelopes_.begin(), envelopes_.end(), [&](const Envelope& e) {
        return e.charge == z && x_[p] >= e.low - reach && x_[p] <= e.high + reach && y_[p] < 0.5f * e.top;
    });
}

bool DeconvolutionRun::take(int p, const NoiseThreshold& noise, ChargeScoresAhead* ahead,
                            const std::atomic<std::uint32_t>* takes) {
    const auto x = x_;
    const auto y = y_;
    const int n = n_;
    auto& scan = scan_;
    auto& out = out_;
    // A peak at or below one proton mass has no neutral mass; a sample that is not finite has
    // no height to label.
    if (!startable(p) || !(x[p] > kChargeProtonMass) || !std::isfinite(x[p]) || !std::isfinite(y[p]))
        return true;
    const double T = noise.threshold;
    if (endsRun(p, noise))
        return false;
    if (onSkirts(p, noise))
        return true;
    // A peak standing clear of the skirts around it puts skirts of its own, whatever becomes of
    // it (a charge found or not, its cluster kept or not).
    if ((p == 0 || y[p] >= y[p - 1]) && (p + 1 == n || y[p] >= y[p + 1]))
        skirts_.add(p, noise.mean, noise.sd);
    const double level = noise.mean + 3 * noise.sd;
    // The isotope-spacing scores try charges 1 to 32: a cluster whose own isotope peaks lie
    // closer would be labelled at a sub-multiple of its charge. It is left out, its peaks given
    // to it so that none of them is taken for a cluster of its own. A weak peak among the
    // isotope peaks of a cluster already taken (a bump of the noise between two of them reads
    // as a spacing of half theirs) is left out with it, not counted as a state of its own.
    if (settings_.mode != DeconvolutionMode::PoorlyResolved) {
        if (const auto above = ChargeAboveCandidates(scan, p, noise)) {
            const auto z = static_cast<int16_t>(std::min(*above, 32767));
            Envelope envelope{x[p], x[p], y[p]};
            auto leave = [&](int top) {
                const auto [tl, tr] = extent(top, T);
                for (int t = tl; t <= tr; ++t)
                    if (!scan.marked(t))
                        scan.mark(t, z);
                takePeak(top, T, z, noise);
                envelope.widen(x[top]);
            };
            const bool ownState = !withinEnvelope(p);
            leave(p);
            walkIsotopes(p, z, level, leave);
            if (ownState) {
                envelopes_.push_back(envelope);
                ++result_.statesAboveCandidates;
            }
            return true;
        }
    }
    const auto charged = charge(p, T, ahead, takes);
    if (!charged)
        return false;
    const int z = *charged;
    if (z <= 0)
        return true;
    // A peak wider than the isotope spacing of the charge scored for it, with no valley between
    // its isotope peaks, is an envelope of unresolved isotope peaks: that charge was read from
    // the envelope's shape.
    if (settings_.mode != DeconvolutionMode::PoorlyResolved && !IsotopeSpacingResolved(scan, p, z, noise))
        return true;
    // The label's charge held to its cluster: where the cluster's own isotope lines, as sampled,
    // do not support it against its neighbours (a beat of lines too close for the points, a
    // reading of the whole cluster that names another charge), the peak gets no label.
    if (settings_.mode != DeconvolutionMode::PoorlyResolved &&
        ChargeSupportedByLines(scan, p, noise, z).charge != z)
        return true;
    const auto [l, r] = extent(p, T);
    if (r - l < 2)
        return true;
    const float base = static_cast<float>(noise.mean);
    const std::size_t before = out.masses.size();
    int isotopes = 0;
    Envelope envelope{x[p], x[p], y[p], z};
    walkIsotopes(p, z, level, [&](int top) {
        const auto [tl, tr] = extent(top, T);
        incorporate(scan, tl, tr, z, base, out);
        takePeak(top, T, z, noise);
        ++isotopes;
        envelope.widen(x[top]);
    });
    // Few isotope peaks for a heavy ion: not a real cluster. Its appended points go, the
    // intensity it added to points already present stays and its points stay marked. So goes a
    // weak point of a state labelled at this charge: on a long record the valleys between the
    // state's isotope peaks and the weak peaks at its ends stand above the threshold (the
    // superposed tails and sidelobes of its lines, or its outermost isotopes, which the walk of
    // its cluster left under its level), such a point reads the state's own charge on the
    // ladder, and its walk finds the flanks of the isotope peaks between the taken ones: it would
    // be the state labelled again, a few Da light.
    if ((isotopes <= 7 && x[p] * z > 1000.0 * std::ldexp(1.0, isotopes)) || isotopes == 0 ||
        (settings_.mode == DeconvolutionMode::PoorlyResolved && onLabelledState(p, z))) {
        out.truncate(before);
        return true;
    }
    incorporate(scan, l, r, z, base, out);
    takePeak(p, T, z, noise);
    result_.labels.push_back({x[p], y[p], z});
    if (settings_.mode == DeconvolutionMode::PoorlyResolved) {
        const int above =
            ChargeAboveMassLimit(scan, p, z, HighChargeCount(scan, p, T, settings_.maxMassKDa), level);
        if (above > 0) {
            ++result_.labelsAboveMassLimit;
            result_.heaviestAboveLimitKDa =
                std::max(result_.heaviestAboveLimitKDa, (x[p] - kChargeProtonMass) * above / 1000);
        }
    }
    envelopes_.push_back(envelope);
    return out.masses.size() <= static_cast<std::size_t>(n);
}

namespace {

// The score of a charge of the mixed and the poorly resolved modes, with what it read.
double MixedScoreReading(const ChargeScan& s, int p, int z, double T, ScoreReads* reads) {
    return MixedChargeScore(s, p, z, T, reads);
}
double LadderScoreReading(const ChargeScan& s, int p, int z, double T, ScoreReads* reads) {
    return score_high_charge(s, p, z, T, reads);
}

} // namespace

void DeconvolutionRun::putOutAhead(ChargeScoresAhead& ahead, int p, const NoiseThreshold& noise) const {
    const double T = noise.threshold;
    if (!(x_[p] > kChargeProtonMass) || !std::isfinite(x_[p]) || !std::isfinite(y_[p]) || endsRun(p, noise))
        return;
    if (settings_.mode == DeconvolutionMode::Mixed)
        ahead.open(p, T, MixedChargeCount(scan_, p, T), MixedScoreReading);
    else if (settings_.mode == DeconvolutionMode::PoorlyResolved)
        ahead.open(p, T, HighChargeCount(scan_, p, T, settings_.maxMassKDa), LadderScoreReading);
}

std::optional<int> DeconvolutionRun::charge(int p, double T, ChargeScoresAhead* ahead,
                                            const std::atomic<std::uint32_t>* takes) {
    const auto& scan = scan_;
    const bool scoredAhead = ahead && takes && stop_ && ahead->opened(p, T);
    switch (settings_.mode) {
    case DeconvolutionMode::WellResolved:
        return determine_low_charge(scan, p, T, 0);
    case DeconvolutionMode::Mixed: {
        if (!shared_)
            return determine_mixed_charge(scan, p, T);
        const int count = MixedChargeCount(scan, p, T);
        if (count < 0)
            return -1;
        if (scoredAhead)
            return ahead->choose(scan, *takes, *stop_);
        return shared_->choose(count, [s = &scan, p, T](int z) { return MixedChargeScore(*s, p, z, T); });
    }
    case DeconvolutionMode::PoorlyResolved: {
        const int count = HighChargeCount(scan, p, T, settings_.maxMassKDa);
        if (count < 0)
            return -1;
        int best = 0;
        if (!shared_) {
            best = determine_high_charge(scan, p, T, settings_.maxMassKDa);
        } else {
            const auto shared = scoredAhead ? ahead->choose(scan, *takes, *stop_)
                                            : shared_->choose(count, [s = &scan, p, T](int z) {
                                                  return score_high_charge(*s, p, z, T);
                                              });
            if (!shared)
                return std::nullopt;
            best = *shared;
        }
        return LadderChargeAmongHarmonics(scan, p, best, count, T);
    }
    }
    return 0;
}

// Points handed out from the most intense down, skipping the ones already marked, in groups.
// The least intense point is never handed out.
class Candidates {
public:
    explicit Candidates(std::span<const float> y) : order_(y), n_(static_cast<int>(y.size())) {}
    // Fills `group` with up to `size` points that may start a cluster, and `handed` with how many points had been
    // handed out (free or not) up to and including each.
    void fill(std::vector<int>& group, std::vector<int>& handed, std::size_t size,
              const DeconvolutionRun& run) {
        group.clear();
        handed.clear();
        while (group.size() < size && taken_ < n_ - 1) {
            const int q = order_.next();
            ++taken_;
            if (run.startable(q)) {
                group.push_back(q);
                handed.push_back(taken_);
            }
        }
    }

private:
    DescendingOrder order_;
    int n_;
    int taken_ = 0;
};

// What a run shares with the thread that watches it: how far it has come, and whether to stop.
// The points examined and the clusters found are one word, so that the watching thread reads
// the two as they stood together (two words read one after the other can give the clusters of
// a later point beside the points of an earlier one).
struct RunControl {
    std::atomic<std::uint64_t> examinedAndClusters{0};
    std::atomic<int> preparing{2};
    std::atomic<bool> stop{false};
    bool stopping() const { return stop.load(std::memory_order_relaxed); }
    void progress(int handed, std::size_t labels) {
        examinedAndClusters.store(std::uint64_t(std::uint32_t(handed)) << 32 | std::uint32_t(labels),
                                  std::memory_order_relaxed);
    }
    int examined(std::uint64_t word) const { return static_cast<int>(word >> 32); }
    int clusters(std::uint64_t word) const { return static_cast<int>(word & 0xffffffffu); }
};

enum class Schedule { Pipelined, InTurn };

// The run; with `control`, it says how far it has come after every point and ends, with the
// clusters assigned so far, at the first point after a stop was asked for.
DeconvolutionResult deconvolve(std::span<const double> x, std::span<const float> y,
                               const DeconvolutionSettings& settings, RunControl* control,
                               Schedule schedule) {
    DeconvolutionResult result;
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    if (n < 3)
        return result;
    x = x.first(n);
    y = y.first(n);

    MassGridOutput out;
    out.m0 = x[n - 1];
    out.R = GridResolution(x);
    if (!(out.R > 0)) {
        result.error = "The m/z of the displayed points do not fall evenly enough at the low end of the "
                       "display to set the resolution of the mass axis.";
        return result;
    }
    out.capacity = static_cast<std::size_t>(n) + 4096;
    // The preparation says which step it is at, and a stop ends the run between the steps.
    auto stopping = [&] { return control && control->stopping(); };
    auto prepared = [&](int step) {
        if (control)
            control->preparing.store(step < kDeconvolutionPreparationSteps ? step + 1 : 0,
                                     std::memory_order_relaxed);
        return !stopping();
    };
    const RangeStatistics stats(y);
    if (!prepared(2))
        return result;
    // The ladder modes share each point's charges out among the tasks of the pipelined run, on
    // an axis whose m/z never rise: there a height is a few bisections. On an axis that turns
    // back up every height is a walk over the points, and sharing the scores costs many times
    // the run in turn; the charges are then scored by the taking task alone, with the same result.
    DeconvolutionRun run(x, y, settings, result, out);
    static const std::atomic<bool> never{false};
    passes::WorkSignal news; // what the run's sleeping workers wait on
    const int tasks = passes::workerThreadCount();
    std::optional<SharedChargeScores> shared;
    const std::atomic<bool>& stop = control ? control->stop : never;
    bool scoresAhead = false;
    if (schedule == Schedule::Pipelined && settings.mode != DeconvolutionMode::WellResolved && run.falling())
        scoresAhead = run.shareCharges(shared.emplace(stop, news, tasks), stop) && tasks > 1;
    if (!prepared(3))
        return result;

    // Points from the most intense down, through a counting sort into value buckets: each
    // bucket is sorted only when the run reaches it, and the run usually ends long before the
    // buckets of the noise.
    Candidates candidates(y);
    if (!prepared(4))
        return result;
    auto progress = [&](int handed) {
        if (control)
            control->progress(handed, result.labels.size());
    };

    if (schedule == Schedule::InTurn) {
        std::vector<int> one, handed;
        while (!stopping()) {
            candidates.fill(one, handed, 1, run);
            if (one.empty() || !run.take(one[0], regionThreshold(x, y, one[0], &stats)))
                break;
            progress(handed[0]);
        }
    } else {
        // The noise threshold of a point depends on the intensities alone, not on the marks,
        // so the workers work out the thresholds of the points next in line while one task
        // takes the points in turn. Each point's threshold is claimed once, by a worker or by
        // the taking task when its turn comes first; a point marked by the time a worker
        // reaches it is skipped, as the taking task skips it too (marks are never taken back).
        // When a worker has claimed a point but not yet worked it out, the taking task works
        // it out itself rather than wait for a worker that may not be running: the threshold
        // is the same either way. The result is the one of working out every threshold in
        // turn. In the ladder modes the worker that works out a point's threshold puts out its
        // charges, and the workers score them in pieces, the point being taken first and then
        // the points next in line: on a busy machine a worker woken for one point's choice
        // comes too late, while the points ahead keep every running worker busy. The taking
        // task scores the pieces of its point no one has taken, and a piece a worker has not
        // finished itself rather than wait for it; it keeps a score worked out ahead only if
        // what the score read of the marks still reads the same (ChargeScoresAhead). The
        // workers stay with the run until the taking task is through its points. A worker
        // with nothing to do sleeps until the taking task opens a choice, moves on along the
        // line, or is through.
        enum : int8_t { kOpen, kClaimed, kReady };
        constexpr int kChunk = 1024;    // points in line at a time
        constexpr int kAhead = 96;      // how far the workers may run ahead of the taking task
        constexpr int kNudge = 16;      // the sleeping workers are woken every this many points
        constexpr int kScoreAhead = 64; // how far ahead of the taking task charges are scored
        std::vector<int> line, handed;
        std::vector<NoiseThreshold> noise;
        std::unique_ptr<std::atomic<int8_t>[]> state;
        // The charges put out by line position, and the count of takes through marking their
        // points: a score that started before the last of them may have read marks since set.
        std::unique_ptr<ChargeScoresAhead[]> ahead;
        if (scoresAhead)
            ahead = std::make_unique<ChargeScoresAhead[]>(kChunk);
        std::atomic<std::uint32_t> takes{0};
        std::uint32_t takesDone = 0;
        bool going = true;
        while (going && !stopping()) {
            candidates.fill(line, handed, kChunk, run);
            if (line.empty())
                break;
            const int count = static_cast<int>(line.size());
            noise.assign(count, {});
            state = std::make_unique<std::atomic<int8_t>[]>(count);
            for (int k = 0; k < count; ++k)
                state[k].store(kOpen, std::memory_order_relaxed);
            if (ahead)
                for (int k = 0; k < kChunk; ++k)
                    ahead[k].reset();
            std::atomic<int> cursor{0}, turn{0};
            news.open();
            auto threshold = [&](int k) { return regionThreshold(x, y, line[k], &stats); };
            auto claim = [&](int k) {
                int8_t open = kOpen;
                return state[k].compare_exchange_strong(open, kClaimed, std::memory_order_acq_rel);
            };
            // A piece of the charges of the point being taken or of those next in line, nearest
            // first.
            auto scoreAhead = [&] {
                const int t = turn.load(std::memory_order_acquire);
                for (int j = t; j < std::min(count, t + 1 + kScoreAhead); ++j)
                    if (!run.markedMeanwhile(line[j]) && run.scoreAhead(ahead[j], takes))
                        return true;
                return false;
            };
            passes::runOnWorkers(tasks, [&](int task) {
                if (task == 0) {
                    // However the taking task leaves, the workers are told the run is over.
                    struct Over {
                        passes::WorkSignal& news;
                        ~Over() { news.close(); }
                    } over{news};
                    for (int k = 0; k < count && going && !stopping(); ++k) {
                        turn.store(k, std::memory_order_release);
                        if (k % kNudge == 0)
                            news.raise();
                        if (!run.startable(line[k])) {
                            if (ahead) {
                                ahead[k].close();
                                ahead[k].release();
                            }
                            continue;
                        }
                        // Another point comes within reach of the scores ahead.
                        if (ahead && k % kNudge != 0)
                            news.raise();
                        ChargeScoresAhead* scored = ahead ? &ahead[k] : nullptr;
                        if (claim(k)) {
                            // No worker came to the point: its charges are put out now, for the
                            // workers to join in.
                            const NoiseThreshold own = threshold(k);
                            if (ahead) {
                                run.putOutAhead(ahead[k], line[k], own);
                                news.raise();
                            }
                            going = run.take(line[k], own, scored, &takes);
                        } else if (state[k].load(std::memory_order_acquire) != kReady) {
                            going = run.take(line[k], threshold(k));
                        } else {
                            going = run.take(line[k], noise[k], scored, &takes);
                        }
                        takes.store(++takesDone, std::memory_order_release);
                        if (ahead)
                            ahead[k].release();
                        progress(handed[k]);
                    }
                    return;
                }
                for (;;) {
                    // Read before the worker looks for anything to do: whatever the taking task
                    // puts out or ends after this read moves the word, and a sleep on it ends.
                    const std::uint32_t seen = news.seen();
                    if (passes::WorkSignal::closed(seen))
                        return;
                    if (shared && shared->help(task))
                        continue;
                    if (ahead && !stopping() && scoreAhead())
                        continue;
                    int k = cursor.load(std::memory_order_relaxed);
                    if (k >= count && !shared)
                        return;
                    if (k >= count || k > turn.load(std::memory_order_acquire) + kAhead) {
                        news.waitPast(seen);
                        continue;
                    }
                    if (!cursor.compare_exchange_weak(k, k + 1, std::memory_order_relaxed))
                        continue;
                    if (run.markedMeanwhile(line[k]) || !claim(k))
                        continue;
                    noise[k] = threshold(k);
                    if (ahead) {
                        run.putOutAhead(ahead[k], line[k], noise[k]);
                        // The other workers join in when the point is within reach.
                        if (k <= turn.load(std::memory_order_acquire) + kScoreAhead)
                            news.raise();
                    }
                    state[k].store(kReady, std::memory_order_release);
                }
            });
        }
    }

    SameIsotopeAcrossChargeStates(x, y, result.labels);
    OneLabelAPeak(result.labels);
    // Ascending mass, the intensities carried along.
    std::vector<std::size_t> idx(out.masses.size());
    std::iota(idx.begin(), idx.end(), std::size_t{0});
    std::sort(idx.begin(), idx.end(),
              [&](std::size_t a, std::size_t b) { return out.masses[a] < out.masses[b]; });
    result.masses.reserve(idx.size());
    result.intensities.reserve(idx.size());
    for (std::size_t k : idx) {
        result.masses.push_back(out.masses[k]);
        result.intensities.push_back(out.intensities[k]);
    }
    return result;
}

} // namespace

DeconvolutionResult DeconvolveDisplayed(std::span<const double> x, std::span<const float> y,
                                        const DeconvolutionSettings& settings, const DeconvolutionPoll& poll,
                                        std::chrono::microseconds interval) {
    if (!poll)
        return deconvolve(x, y, settings, nullptr, Schedule::Pipelined);
    // The run goes on a thread of its own while this one polls at a steady pace, however long
    // a single point takes.
    RunControl control;
    auto run = std::async(std::launch::async,
                          [&] { return deconvolve(x, y, settings, &control, Schedule::Pipelined); });
    const int n = static_cast<int>(std::min(x.size(), y.size()));
    try {
        while (run.wait_for(interval) != std::future_status::ready) {
            if (control.stopping())
                continue;
            const std::uint64_t word = control.examinedAndClusters.load(std::memory_order_relaxed);
            if (!poll({control.examined(word), n, control.clusters(word),
                       control.preparing.load(std::memory_order_relaxed)}))
                control.stop.store(true, std::memory_order_relaxed);
        }
    } catch (...) {
        control.stop.store(true, std::memory_order_relaxed);
        run.wait();
        throw;
    }
    return run.get();
}

DeconvolutionResult DeconvolveDisplayedInTurn(std::span<const double> x, std::span<const float> y,
                                              const DeconvolutionSettings& settings) {
    return deconvolve(x, y, settings, {}, Schedule::InTurn);
}
