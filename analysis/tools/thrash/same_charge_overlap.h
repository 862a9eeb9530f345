// Two clusters of one charge whose isotope peaks fall on nearly the same m/z grid (two forms of a
// protein a few daltons apart): the peaks in the middle of the pair are both clusters' at once.
// The cluster accepted first is subtracted with its height fitted to those shared peaks, which
// takes part of the other's peaks with it; what stands afterwards has the shape of the other
// cluster shifted by an isotope or two, and the fit on it names a monoisotopic peak that far off.
// The offset of the later cluster is judged here on the data before that subtraction, over the
// peaks where the earlier cluster stands low (the later one's own end of the pair).
#pragma once

#include "analysis/tools/thrash/averagine.h"
#include "analysis/tools/thrash/cluster_model.h"

#include <functional>

// A cluster accepted earlier: its monoisotopic m/z and distribution (with its -1 terminator).
struct OverlappingCluster {
    double monoMz = 0;
    const double* theory = nullptr;
};

struct JointPlacement {
    int shift = 0;     // whole isotope spacings
    double height = 0; // of the cluster's distribution (above the noise) at that shift
};

// The whole number of isotope spacings, within [-maxShift, maxShift], by which the monoisotopic
// m/z `monoMz` of a cluster of charge z is to move so that it best explains the peak tops that
// `valueAt` reads (the values before `other` was subtracted, less the noise) where `other`
// stands below a twentieth of its tallest peak; 0 when no shift explains them clearly better.
// The height is the one fitted there. `distribution(mz,
// list)` fills the list of a cluster whose monoisotopic m/z is mz.
JointPlacement JointIsotopeShift(double monoMz, int z, const OverlappingCluster& other, int maxShift,
                                 const ClusterAxis& axis, const std::function<double(long long)>& valueAt,
                                 const std::function<void(double, double*)>& distribution);
