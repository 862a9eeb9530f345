// H/D exchange ladders in a peak-list text: for each charge the peaks spaced by multiples of
// one mass unit over the charge, with their summed abundance and abundance-weighted m/z.
#pragma once

#include <istream>
#include <vector>

inline constexpr double kHdxLadderSpacing = 1.006174922; // m/z step of one exchange at charge 1

struct HdxPeak {
    double mz = 0;
    double abundance = 0;
    bool taken = false;
};

struct HdxChargeResult {
    int charge = 0;
    double abundance = 0;  // Σ abundance of the ladder's peaks
    double weightedMz = 0; // Σ abundance × m/z
};

// Number of peaks not yet taken after the first peak of `peaks`.
int List_Len(const std::vector<HdxPeak>& peaks);

// Reads the peak rows (m/z and abundance) after the line holding "Peak Location", keeps those
// within [lowMz, highMz] and stops at the first m/z above highMz. Then for each charge z from
// highCharge down to lowCharge, results[highCharge − z] gets the ladder of spacing
// kHdxLadderSpacing / z with a tolerance of tolerancePercent % of it. Returns the number of peaks
// kept, or -1 when the charges are not a range of positive numbers (`results` stays empty).
int GetHDXfromFile(std::istream& file, int lowCharge, int highCharge, std::vector<HdxChargeResult>& results,
                   double lowMz, double highMz, double tolerancePercent);
