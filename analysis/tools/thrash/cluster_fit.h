// The cluster fit: `match` slides a theoretical averagine cluster across an m/z range and
// scores each position by how well it explains the peaks, the valleys between them and the
// absence of a peak one spacing below; `convert_FOM_to_RL` turns a figure of merit into the
// reliability RL (0 to 1) that the run and the single-cluster tools compare with thresholds.
#pragma once

#include "analysis/tools/thrash/cluster_model.h"

#include <memory>
#include <optional>

// Where `match` credits its positions and how finely it steps them, when the caller lays them
// out itself.
struct MatchLayout {
    // The m/z whose point is results index 0 (endMz when not given). A position is credited at
    // the point of its most abundant peak, which lies that peak's offset above the position: a
    // caller that wants every position credited where it fits passes the m/z of the last
    // position's most abundant peak. Positions credited above it are put on its point.
    std::optional<double> creditTopMz;
    // The m/z step between trial positions (a quarter of a data point at startMz, held to
    // 0.002 to 0.01 m/z, when not given).
    std::optional<double> stepMz;
    // Read each m/z of a position at its own point of the data's m/z scale instead of along the
    // straight line from the monoisotopic point over the cluster. The line departs from the
    // scale by the curvature of m/z against frequency: by a point or two over a charge-1 cluster
    // of a spectrum of a quarter million points, by ten over one of two million; on peaks a
    // point or two wide its reads fall on the flanks, and the figure turns on where the line
    // meets them.
    bool exactPoints = false;
    // Leave out the work whose outcome is known beforehand, for the same figures: positions none
    // of whose isotopes can land on a point above the peak level, the peak test's isotopes that
    // cannot and those after the first that passes, point-by-point maxima of windows more than a
    // dozen points wide (read from a range-maximum table instead) and the threshold's harmonic
    // sum at every position. The `fast` form always does.
    bool skipKnown = false;
    // Score the trial positions on the worker pool (they are credited in order afterwards, so
    // the figures are the same). The `fast` form always does.
    bool onWorkers = false;
};

// results holds 2 x count doubles: [0, count) the FOM credited to each data point counted from
// the point of the layout's creditTopMz, [count, 2 count) the height scale that produced it.
// Only the FOM half is zeroed here. `theory` is a distribution list (with its -1 terminator)
// for this charge. `simple` non-zero scores the peak residuals only. `fast` scores the trial
// positions on the worker pool and forms each scale's residual sums from four running sums
// instead of one pass per scale (the same figures up to rounding).
void match(double noise, double noiseWidth, double peakLevel, int charge, double startMz, double endMz,
           int count, int simple, const double* theory, const ClusterSignal& signal, double* results,
           bool fast = false, const MatchLayout& layout = {});

// The trial positions of one fit, prepared so that they can be scored in pieces (on the workers,
// beside the pieces of other fits) and credited in order afterwards, with the figures `match`
// gives: `match` is this with every piece scored. `theory` must outlive the pass.
class ClusterFitPass {
public:
    ClusterFitPass(double noise, double noiseWidth, double peakLevel, int charge, double startMz,
                   double endMz, int count, int simple, const double* theory, const ClusterSignal& signal,
                   bool fast, const MatchLayout& layout);
    ~ClusterFitPass();
    ClusterFitPass(ClusterFitPass&&) noexcept;

    // The number of trial positions; each piece [first, last) of them is scored once, pieces
    // on any threads.
    long long positions() const;
    void score(long long first, long long last);
    // Fills results (2 x count doubles) as `match` does, from the scored positions.
    void credit(double* results) const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

// A quarter of the m/z width of one data point at mz.
double QuarterPointMz(const ClusterSignal& signal, double mz);

double convert_FOM_to_RL(double fom, int charge);
