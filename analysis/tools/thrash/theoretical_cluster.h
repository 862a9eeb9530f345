// The scaled theoretical cluster (calc_distrib): the averagine distribution of an ion placed at
// its monoisotopic m/z and scaled to the measured profile, as 100 (m/z, height) pairs.
#pragma once

#include "analysis/tools/thrash/averagine.h"

#include <vector>

struct TheoreticalCluster {
    int pointCount = 0;   // kept isotope peaks n
    int mostAbundant = 0; // index a of the most abundant peak
    double scale = 0;     // the chosen height scale s
    ThrashTheoryPairs pairs{};
};

// `pairSpacing` lays the pairs out: kIsotopeSpacing for the MASS panel's drawing (mode 0),
// kLayoutSpacing for the NEWMATCH panel and the stored clusters (modes 1 and 2). Heights are
// q[j] x s + noise.
TheoreticalCluster calc_distrib(double monoMz, int charge, double noise, const ClusterSignal& signal,
                                const AveragineTable& table, const ClusterModelSettings& settings,
                                double pairSpacing);

// The measured profile drawn with a cluster: every point from One_mass_topt(monoMz - 1) down to
// One_mass_topt(monoMz + n x 1.0029/z + 1), as (m/z, value), clipped to the data.
struct ClusterProfile {
    std::vector<double> mz, value;
};
ClusterProfile ClusterProfileAround(double monoMz, int pointCount, int charge, const ClusterSignal& signal);
