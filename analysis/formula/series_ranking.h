// The series of both Kendrick arrays ranked by their largest abundance, and the figures of
// merit of an assignment.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <vector>

struct SeriesRank {
    int first = 0;
    int most_abundant = 0;
    int last = 0;
    int series = 0;
    double max_abundance = 0;
    int hits = 0; // 0 not assigned, n > 0 accepted candidates, -1 isotope series
    int odd = 0;
    double summed_abundance = 0;
};

// One record per series, odd array first, ordered by largest abundance (ties keep that order).
// Entries outside every series are left out.
std::vector<SeriesRank> RankKendrickGroups(const KendrickArrays& arrays);

struct RmsResult {
    double rms = -10000; // -10000 when nothing is assigned
    double largest = 0;  // signed error of the largest magnitude
    int assigned = 0;    // number of assigned entries
};
RmsResult Calculate_RMS_Error(const KendrickArrays& arrays);

struct PercentResult {
    double percent = 0;       // of the total abundance, 0 when the total is 0
    double seriesPercent = 0; // of the abundance of series members (series of two or more)
};
PercentResult Calculate_Percent_Assigned(const KendrickArrays& arrays);
