// Single-cluster determination: the cluster between two m/z values (the plot's cursors) fitted
// with the simple fit, or a cluster placed by hand (Newmatch), turned into its charge, masses
// and reliability.
#pragma once

#include "analysis/tools/thrash/theoretical_cluster.h"

#include <vector>

// The isotope offset that places the monoisotopic peak here (not 1.00235) and the Newmatch
// positions' spacing.
inline constexpr double kSingleIsotopeOffset = 1.00254;
inline constexpr double kNewmatchSpacing = 1.0029;

struct SingleCluster {
    int charge = 0;
    double fom = 0;
    double abundantMz = 0; // X
    int abundantIndex = 0; // a
    double monoMz = 0;     // m
    double monoMass = 0;
    double abundantMass = 0;
    double reliability = 0;
    TheoreticalCluster cluster; // laid out 1.00235/z apart for the MASS panel
};

// The noise spread of the samples between lo and hi: a 500-level cumulative count of the
// values (rounded to integers) below 0.05 x i, smoothed five times, differentiated; half the
// level step times the sum of the derivative values above half their maximum.
double SingleClusterSpread(double lo, double hi, const ClusterSignal& samples);

// The point position of the top of the peak at or beside point p: up the slope to its highest
// point within `reach` points, then the vertex of the parabola through it and its neighbours
// (moved by at most half a point). p itself where the walk ends on no top.
double ApexPoint(const ClusterSignal& samples, long long p, long long reach);

// The menu path: lo < hi. The charge from the spacing of the isotope peaks between the cursors;
// where the data there do not give it, the result has charge 0 (not determined) and no masses.
SingleCluster DetermineCluster(double lo, double hi, const ClusterSignal& samples,
                               const AveragineTable& table, const ClusterModelSettings& settings);

// From the most-abundant point p and charge z with figure of merit fom: both paths end here.
// `mostAbundant` is the isotope index of the most abundant peak of the fit that named p (the
// monoisotopic peak lies that many isotopes below p); below 0 it is looked up at p's m/z.
SingleCluster ClusterAtPoint(long long p, int z, double fom, const ClusterSignal& samples,
                             const AveragineTable& table, const ClusterModelSettings& settings,
                             int mostAbundant = -1);

// Newmatch: the fit score per data point over [beginMz, endMz] for charge z, the values the
// upper graph shows (which a cursor there names). Each trial position is scored at the point of
// its own most abundant peak; index 0 is the point of the last position's, and the values run
// down in m/z to the first position's.
std::vector<double> NewmatchScores(double beginMz, double endMz, int z, const ClusterSignal& samples,
                                   const AveragineTable& table, const ClusterModelSettings& settings);
// The point named by a cursor offset on that graph, and the isotope index of the most abundant
// peak of the fit whose scores the graph shows.
struct NewmatchPick {
    long long point = 0;
    int mostAbundant = 0;
};
NewmatchPick NewmatchPoint(double cursor, double beginMz, double endMz, int z, const ClusterSignal& samples,
                           const AveragineTable& table, const ClusterModelSettings& settings);
