// The levels of the peak search and the rolling noise window: a new noise estimate is taken
// at a candidate once the scan has moved more than half a window from the last centre. Which
// candidates those are depends on the levels the estimates set, so the estimates are chained
// one after the other; over an indexed segment chain only the blocks where the window can
// move need walking.
#pragma once

#include "analysis/workbench/peaks/noise_estimation.h"
#include "analysis/workbench/peaks/peak_search_settings.h"
#include "analysis/workbench/peaks/segment_chain.h"

#include <cmath>
#include <functional>
#include <vector>

// The levels in force at a point of the scan.
struct SearchLevels {
    double peakLevel = 0, shoulderLevel = 0;
    double noise = 0, noiseWidth = 0;
    bool haveNoise = false;
    double noiseCentre = 0; // m/z of the last rolling estimate
};

// New levels from the segment starting at `segmentStart` on (that segment's own candidacy was
// decided under the levels before).
struct LevelChange {
    int segmentStart = 0;
    SearchLevels after;
};

// A segment is a peak candidate unless it is narrower than the minimum width or its top lies
// under the shoulder level; within the last three points of the range it always is.
inline bool isCandidate(const Segment& g, int end, double minWidth, double shoulderLevel) {
    return !(g.e < end - 3 && (minWidth > g.e - g.s + 1 || shoulderLevel > g.top));
}

// Whether a candidate whose valley lies at m/z `m` asks for a new rolling estimate.
inline bool wantsNoise(const SearchLevels& l, double m, double window) {
    return !l.haveNoise || std::fabs(l.noiseCentre - m) > 0.5 * window;
}

// Takes a rolling estimate centred on m/z `m`; in S/N mode it sets the levels.
void adoptNoise(SearchLevels& l, const NoiseEstimate& est, double m, const PeakSearchSettings& settings,
                double multiplier);

// The level changes of the rolling window over the chain, in scan order; `levels` goes in as
// the levels at the chain's start and comes out as those at its end. `pumpEvents` runs after
// each estimate.
std::vector<LevelChange> ResolveRollingNoise(const SpectrumRecord& record, const SegmentChain& chain,
                                             const PointMass& mass, const PeakSearchSettings& settings,
                                             double multiplier, SearchLevels& levels,
                                             const std::function<void()>& pumpEvents);
