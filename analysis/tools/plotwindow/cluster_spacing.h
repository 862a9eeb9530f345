// The isotope spacing of a cluster read from its own peaks, for telling a charge above the
// isotope-spacing candidates (1 to 32) from one of them: the peaks beside the cluster's top that
// have the cluster's height and stand clear of the valley before them, at one spacing. A bump of
// noise on a tall peak's flank or a ripple of the transform is neither. Qt-free.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"

#include <optional>

// The m/z spacing of the isotope peaks around point i, from the nearest peaks within `reach`
// m/z on either side that are at least half as tall above the noise mean as point i and rise
// from the valley before them by 5 noise deviations and a twentieth of point i's height: the
// two sides at one spacing (within a quarter), or one side with a second such peak at twice the
// first's distance. Point i and the peaks beside it all stand 5 noise deviations above the
// noise mean. nullopt when point i lies below T or its neighbours show no such series.
std::optional<double> ClusterIsotopeSpacing(const ChargeScan& s, int i, const NoiseThreshold& noise,
                                            double reach);

// The charge of the cluster at point i when its isotope peaks lie closer than those of the
// largest candidate charge (the candidates' best would then be a sub-multiple of it): the whole
// charge nearest to 1.00335 over the spacing, above kMaxCandidateCharge. nullopt otherwise.
std::optional<int> ChargeAboveCandidates(const ChargeScan& s, int i, const NoiseThreshold& noise);

// The charge read from the spacing of every isotope peak of the cluster at point i: the peaks
// that stand 5 noise deviations and a tenth of point i's height above the noise mean and rise
// from the valley before them by 5 noise deviations and a twentieth of its height, one after
// another at about one spacing (that of the nearest, within a quarter of it), each read at the
// top of its parabola; the charge is 1.00335 over the slope of the straight line through their
// m/z against their isotope numbers, `error` its standard error from the scatter about the line.
// nullopt with fewer than four such peaks.
struct ClusterChargeReading {
    double charge = 0, error = 0;
    int peaks = 0;
    // The whole charge within half a charge of the reading by more than 2.5 standard errors
    // (which neither neighbour is): 0 when the data cannot tell it from its neighbours.
    int determined() const;
};
std::optional<ClusterChargeReading> ReadClusterCharge(const ChargeScan& s, int i,
                                                      const NoiseThreshold& noise);

// The charge z scored at point i held against the whole cluster's reading: z where there is no
// reading or it determines z, the charge it determines where that is another, 0 where it cannot
// tell the charge from its neighbours. The spacing between two neighbouring peak tops, a few
// points apart, reads a 33+ cluster anywhere from 32 to 36; the line through all its tops reads
// it far closer.
int ChargeHeldToCluster(const ChargeScan& s, int i, const NoiseThreshold& noise, int z);

// The charge z scored at point i where the cluster's own isotope lines, sampled as they are,
// support it against its neighbours (IsotopeLinesSupportCharge); else the charge the whole
// cluster's reading determines (ChargeHeldToCluster) where the lines support that one; else 0,
// with the lowest charge above z that the data leave open (0 where none is known).
struct SupportedCharge {
    int charge = 0;
    int lowestOpenAbove = 0;
};
SupportedCharge ChargeSupportedByLines(const ChargeScan& s, int i, const NoiseThreshold& noise, int z);

// The full width in m/z of the peak at point i at half its height above `base`: from point i
// each way to where the values first fall below half, the crossing placed linearly between
// the points. Where the values never fall that low within the points, the width reaches the
// last point on that side.
double PeakWidthAtHalfHeight(const ChargeScan& s, int i, double base);

// Whether the isotope peaks of charge z stand apart at point i: their spacing 1.00335/z is
// wider than the peak's width at half its height above the noise mean, or a valley deeper than
// 5 noise deviations and a twentieth of the peak's height lies between point i and a peak one
// spacing away. Where neither holds, the peak at i is an envelope of several isotope peaks (or
// of more than one species), and the isotope scores read its shape, its noise and its ripples
// rather than a spacing.
bool IsotopeSpacingResolved(const ChargeScan& s, int i, int z, const NoiseThreshold& noise);
