/*
 * Moves the rolling noise estimates into the search levels, and works out ahead of time every
 * level change along a segment chain for the threaded search. ResolveRollingNoise visits blocks in
 * scan order, because each estimate can change which later segments are candidates. It records
 * every estimate with its segment start, so each chunk can start from the last change before its
 * entry.
 */
#include "analysis/workbench/peaks/rolling_noise.h"

void adoptNoise(SearchLevels& l, const NoiseEstimate& est, double m, const PeakSearchSettings& settings,
                double multiplier) {
    l.noise = est.level;
    l.noiseWidth = est.width;
    l.haveNoise = true;
    l.noiseCentre = m;
    // Example in S/N mode: noise 10, width 2, multiplier 3 and shoulder ratio 2 give a peak level
    // of 16 and a shoulder level of 14; in threshold mode the user's levels stay.
    if (settings.SnModeFlag) {
        l.peakLevel = l.noise + multiplier * l.noiseWidth;
        l.shoulderLevel = l.noise + settings.ShoulderSnRatio * l.noiseWidth;
    }
}

std::vector<LevelChange> ResolveRollingNoise(const SpectrumRecord& record, const SegmentChain& chain,
                                             const PointMass& mass, const PeakSearchSettings& settings,
                                             double multiplier, SearchLevels& levels,
                                             const std::function<void()>& pumpEvents) {
    std::vector<LevelChange> changes;
    SearchLevels& l = levels;
    const double window = settings.NoiseWindowWidth;
    const double half = 0.5 * window;
    for (int b = 0; b < chain.blockCount(); ++b) {
        // No candidate of the block can lie far enough from the centre to move the window.
        if (l.haveNoise && !(std::fabs(l.noiseCentre - chain.massLow(b)) > half) &&
            !(std::fabs(l.noiseCentre - chain.massHigh(b)) > half))
            continue;
        chain.walk(chain.entry(b), chain.blockEnd(b), [&](const Segment& g) {
            // Candidacy is judged under the levels before this segment's own estimate, as in the
            // in-order scan.
            if (!isCandidate(g, chain.end(), settings.MinPeakWidth, l.shoulderLevel))
                return;
            const double m = mass(g.e + 1);
            if (!wantsNoise(l, m, window))
                return;
            if (auto est = CalculateNoise(record, m, window)) {
                adoptNoise(l, *est, m, settings, multiplier);
                // A failed estimate records no change and keeps the old centre, but still pumps
                // events.
                changes.push_back({g.s, l});
            }
            if (pumpEvents)
                pumpEvents();
        });
    }
    return changes;
}
