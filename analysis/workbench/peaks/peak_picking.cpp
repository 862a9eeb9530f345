#include "analysis/workbench/peaks/peak_picking.h"

#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/noise_estimation.h"
#include "analysis/workbench/peaks/rolling_noise.h"
#include "analysis/workbench/peaks/segment_chain.h"
#include "platform/parallel/parallel_passes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Samples usable by the search: the record's point count, limited to the stored samples.
int usableCount(const SpectrumRecord& record) {
    return static_cast<int>(
        std::min<long long>(std::max(record.point_count, 0), static_cast<long long>(record.data.size())));
}

// Ranges of at least this many points are searched on all threads.
constexpr int kThreadedFrom = 1 << 17;

// The apex of a segment: its highest sample (the first of equals), or the end of the climb
// when that is as high.
int apexOf(const float* x, const Segment& g) {
    int a = g.s;
    for (int i = g.s + 1; i <= g.e; ++i)
        if (x[i] > x[a])
            a = i;
    if (x[g.j] == x[a])
        a = g.j;
    return a;
}

// The segment scan shared by both searches: `candidate(segment, apex)` receives each peak
// candidate in scan order; the scan goes on from each segment's valley.
template <class Candidate>
void scanSegments(const float* x, int start, int end, double minWidth, const double& shoulderLevel,
                  Candidate&& candidate) {
    walkSegments(x, start, end, end, [&](const Segment& g) {
        if (isCandidate(g, end, minWidth, shoulderLevel))
            candidate(g, apexOf(x, g));
    });
}

// The vertex of the parabola through the apex and its neighbours.
struct Vertex {
    bool opensDown = false;
    double offset = 0; // from the apex sample, data points
    double height = 0; // single precision, as the peak list keeps it
};

Vertex parabolicVertex(const float* x, int a) {
    const double c2 = (static_cast<double>(x[a - 1]) + x[a + 1]) / 2 - x[a];
    const double c1 = (static_cast<double>(x[a + 1]) - x[a - 1]) / 2;
    Vertex v;
    if (!(c2 < 0))
        return v;
    v.opensDown = true;
    v.offset = -0.5 * c1 / c2;
    v.height = static_cast<float>(x[a] + c1 * v.offset + c2 * v.offset * v.offset);
    return v;
}

// Half-height positions around apex a of the segment starting at s: L is the first sample at
// or above half height from s on, R the first sample at or below it from L on. Both stay
// inside the data; with no sample at or below half height after the apex, R is the last point.
struct HalfHeight {
    int L = 0, R = 0;
    double left = 0, right = 0; // interpolated crossings, data points, clamped to the data
};

double crossing(const float* x, int i, double half) {
    if (i < 1 || x[i] == x[i - 1])
        return i;
    return (i - 1) + (half - x[i - 1]) / (static_cast<double>(x[i]) - x[i - 1]);
}

HalfHeight halfHeight(const float* x, int count, int s, int a) {
    const double half = 0.5 * x[a];
    HalfHeight h;
    h.L = a;
    for (int i = s; i <= a; ++i)
        if (x[i] >= half) {
            h.L = i;
            break;
        }
    h.R = count - 1;
    bool found = false;
    for (int i = h.L; i < count; ++i)
        if (x[i] <= half) {
            h.R = i;
            found = true;
            break;
        }
    const double last = count - 1;
    h.left = std::clamp(crossing(x, h.L, half), 0.0, last);
    h.right = found ? std::clamp(crossing(x, h.R, half), 0.0, last) : last;
    return h;
}

double toMass(double point, const SpectrumRecord& record) {
    return SPt_tomass(point, record);
}

double toFrequency(double point, const SpectrumRecord& record) {
    double f = 0;
    Pt_tofreq(&point, &f, 1, record);
    return f;
}

double toPoint(double mz, const SpectrumRecord& record) {
    double p = 0;
    Mass_topt(&mz, &p, 1, record);
    return p;
}

// Truncates a position to an int without overflow; NaN stays out of range (returns false).
bool truncatedPoint(double p, long long& out) {
    if (std::isnan(p))
        return false;
    p = std::clamp(std::trunc(p), -1e15, 1e15);
    out = static_cast<long long>(p);
    return true;
}

} // namespace

std::vector<std::pair<double, double>> SearchSubRanges(double lowMz, double highMz,
                                                       const NotchTable& notches) {
    if (!notches.use)
        return {{lowMz, highMz}};
    if (notches.count < 0)
        return {};
    const int n = std::min<int>(notches.count, static_cast<int>(notches.rows.size()));
    std::vector<std::pair<double, double>> ranges;
    for (int r = 0; r <= n; ++r) {
        const int below = n - r;     // table row (from 1) under this sub-range; 0: the low bound
        const int above = n - r + 1; // table row over it; n + 1: the high bound
        const double lo = below >= 1 ? notches.rows[below - 1].second : lowMz;
        const double hi = above <= n ? notches.rows[above - 1].first : highMz;
        ranges.emplace_back(lo, hi);
    }
    return ranges;
}

bool SearchPointRange(const SpectrumRecord& record, double lowMz, double highMz, int& start, int& end) {
    const int count = usableCount(record);
    long long pLow = 0, pHigh = 0;
    if (!truncatedPoint(toPoint(lowMz, record), pLow) || !truncatedPoint(toPoint(highMz, record), pHigh))
        return false;
    long long s = pHigh, e = pLow; // rising frequency with the point index: high m/z first
    if (record.detect_mode == DETECT_NEGATIVE_HETERODYNE)
        std::swap(s, e);
    s = std::max(s, 0LL);
    e = std::min<long long>(e, count - 3);
    if (s > count || e - s <= 2)
        return false;
    start = static_cast<int>(s);
    end = static_cast<int>(e);
    return true;
}

namespace {

// What a range search works on: the samples, the range and the settings.
struct RangeSearch {
    const SpectrumRecord& record;
    const PeakSearchSettings& settings;
    const float* x;
    int count, start, end;
    double multiplier;
    const std::function<void()>& pumpEvents;

    // The peak a candidate makes under the levels in force, if its apex clears the peak level
    // and the parabola through the apex opens downward.
    std::optional<FoundPeak> peakAt(const Segment& g, const SearchLevels& l) const {
        const int a = apexOf(x, g);
        if (a == start || a == end || !(x[a] > l.peakLevel))
            return std::nullopt;
        const Vertex v = parabolicVertex(x, a);
        if (!v.opensDown)
            return std::nullopt;
        FoundPeak peak;
        PeakEntry& p = peak.entry;
        p.origin = 0;
        p.apex = a + v.offset;
        p.height = v.height;
        p.mz = toMass(p.apex, record);
        peak.frequency = toFrequency(p.apex, record);
        p.sn = l.noiseWidth > 0 ? (p.height - l.noise) / l.noiseWidth : 0;
        const HalfHeight h = halfHeight(x, count, g.s, a);
        p.fwhm = std::fabs(toMass(h.right, record) - toMass(h.left, record));
        return peak;
    }

    // One segment after the other on the calling thread, each rolling estimate as it comes.
    void scanInOrder(SearchLevels& l, std::vector<FoundPeak>& peaks) const {
        const double window = settings.NoiseWindowWidth;
        walkSegments(x, start, end, end, [&](const Segment& g) {
            if (!isCandidate(g, end, settings.MinPeakWidth, l.shoulderLevel))
                return;
            if (!settings.FullWidthNoiseFlag) {
                const double m = toMass(g.e + 1, record);
                if (wantsNoise(l, m, window)) {
                    if (auto est = CalculateNoise(record, m, window))
                        adoptNoise(l, *est, m, settings, multiplier);
                    if (pumpEvents)
                        pumpEvents();
                }
            }
            if (auto p = peakAt(g, l))
                peaks.push_back(*p);
        });
    }

    // The same scan on all threads: the segment chain is laid out first, the rolling
    // estimates are found over it, and then each chunk of the chain is searched under the
    // levels in force along it.
    void scanThreaded(SearchLevels& l, std::vector<FoundPeak>& peaks) const {
        const PointMass mass(record);
        const SegmentChain chain(x, start, end, mass);
        const SearchLevels initial = l;
        std::vector<LevelChange> changes;
        if (!settings.FullWidthNoiseFlag)
            changes = ResolveRollingNoise(record, chain, mass, settings, multiplier, l, pumpEvents);
        std::vector<std::vector<FoundPeak>> found(static_cast<std::size_t>(chain.chunkCount()));
        passes::runTasks(chain.chunkCount(), [&](int k) {
            const int entry = chain.entry(k * SegmentChain::kBlocksPerChunk);
            auto next = std::lower_bound(changes.begin(), changes.end(), entry,
                                         [](const LevelChange& c, int s) { return c.segmentStart < s; });
            SearchLevels levels = next == changes.begin() ? initial : std::prev(next)->after;
            std::vector<FoundPeak>& out = found[static_cast<std::size_t>(k)];
            chain.walk(entry, chain.chunkEnd(k), [&](const Segment& g) {
                const bool candidate = isCandidate(g, end, settings.MinPeakWidth, levels.shoulderLevel);
                if (next != changes.end() && next->segmentStart == g.s)
                    levels = (next++)->after;
                if (candidate)
                    if (auto p = peakAt(g, levels))
                        out.push_back(*p);
            });
        });
        for (const auto& part : found)
            peaks.insert(peaks.end(), part.begin(), part.end());
    }
};

PeakSearchOutcome searchPeaks(const SpectrumRecord& record, const PeakSearchSettings& settings,
                              const NotchTable& notches, const std::function<void()>& pumpEvents,
                              bool threaded) {
    PeakSearchOutcome out;
    const int count = usableCount(record);
    const float* x = record.data.data();
    const auto ranges = SearchSubRanges(settings.SearchLowMz, settings.SearchHighMz, notches);

    SearchLevels l;
    double multiplier = 3.0;
    const double window = settings.NoiseWindowWidth;

    for (auto [lo, hi] : ranges) {
        if (lo > hi)
            std::swap(lo, hi);
        int start = 0, end = 0;
        if (!SearchPointRange(record, lo, hi, start, end)) {
            out.result = 0;
            out.badRange = true;
            out.peaks.clear();
            return out;
        }
        if (settings.SnModeFlag == 0) {
            l.peakLevel = settings.PeakThreshold;
            l.shoulderLevel = settings.NoiseThreshold;
            if (settings.RelativeThresholdFlag) {
                // Percent of the range's largest sample, truncated to a whole number.
                double rangeMax = 0;
                for (int i = start; i < end; ++i)
                    rangeMax = std::max(rangeMax, static_cast<double>(x[i]));
                const float maxI = static_cast<float>(std::trunc(std::min(rangeMax, 1e30)));
                l.peakLevel = (settings.PeakThreshold / 100.0f) * maxI;
                l.shoulderLevel = (settings.NoiseThreshold / 100.0f) * maxI;
            }
        } else {
            multiplier = settings.SnRatio;
        }

        if (settings.FullWidthNoiseFlag) {
            const double m1 = toMass(start, record), m2 = toMass(end, record);
            if (auto est = CalculateNoise(record, (m1 + m2) / 2, window)) {
                l.noise = est->level;
                l.noiseWidth = est->width;
                l.haveNoise = true;
                // With thresholds given by the user a noise above them makes the search
                // meaningless; in S/N mode the levels come from this very noise.
                if (settings.SnModeFlag == 0 && l.noise > l.peakLevel) {
                    out.result = kNoiseAbovePeakLevel;
                    out.peaks.clear();
                    return out;
                }
                l.peakLevel = l.noise + multiplier * l.noiseWidth;
                l.shoulderLevel = l.noise + settings.ShoulderSnRatio * l.noiseWidth;
            }
            if (pumpEvents)
                pumpEvents();
        }

        const RangeSearch range{record, settings, x, count, start, end, multiplier, pumpEvents};
        if (threaded && end - start >= kThreadedFrom)
            range.scanThreaded(l, out.peaks);
        else
            range.scanInOrder(l, out.peaks);
    }
    out.result = static_cast<int>(out.peaks.size());
    return out;
}

} // namespace

PeakSearchOutcome SearchPeaks(const SpectrumRecord& record, const PeakSearchSettings& settings,
                              const NotchTable& notches, const std::function<void()>& pumpEvents) {
    return searchPeaks(record, settings, notches, pumpEvents, true);
}

PeakSearchOutcome SearchPeaksInOrder(const SpectrumRecord& record, const PeakSearchSettings& settings,
                                     const NotchTable& notches) {
    return searchPeaks(record, settings, notches, {}, false);
}

PeakSearchOutcome SearchPeaksProfile(const SpectrumRecord& record, const PeakSearchSettings& settings,
                                     double spectrumMax) {
    PeakSearchOutcome out;
    const int count = static_cast<int>(
        std::min<long long>(usableCount(record), static_cast<long long>(record.x_data.size())));
    const float* x = record.data.data();
    const double* mzOf = record.x_data.data();

    double lo = settings.SearchLowMz, hi = settings.SearchHighMz;
    if (lo > hi)
        std::swap(lo, hi);
    lo = std::trunc(lo);
    hi = std::trunc(hi);

    double peakLevel = settings.PeakThreshold, shoulderLevel = settings.NoiseThreshold;
    if (settings.RelativeThresholdFlag) {
        peakLevel = settings.PeakThreshold * spectrumMax / 100;
        shoulderLevel = settings.NoiseThreshold * spectrumMax / 100;
    }

    int start = 0;
    while (start < count && !(mzOf[start] >= lo))
        ++start;
    int end = start;
    while (end < count - 3 && mzOf[end] < hi)
        ++end;
    if (end - start <= 2)
        return out;

    scanSegments(x, start, end, settings.MinPeakWidth, shoulderLevel, [&](const Segment& g, int a) {
        if (a == start || a == end || !(x[a] > peakLevel))
            return;
        const Vertex v = parabolicVertex(x, a);
        if (!v.opensDown)
            return;
        FoundPeak peak;
        PeakEntry& p = peak.entry;
        p.origin = 0;
        p.apex = a + v.offset;
        p.height = v.height;
        p.mz = mzOf[a] + v.offset * (mzOf[a + 1] - mzOf[a - 1]) / 2;
        p.sn = 0;
        const HalfHeight h = halfHeight(x, count, g.s, a);
        p.fwhm = std::fabs(mzOf[h.L] - mzOf[h.R]);
        out.peaks.push_back(peak);
    });
    out.result = static_cast<int>(out.peaks.size());
    return out;
}
