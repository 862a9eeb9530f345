/*
 * Finds H/D exchange ladders in a peak-list text. GetHDXfromFile reads the rows once, then takes
 * each charge from highest to lowest. For each charge it picks an anchor with ladderAnchor and
 * takes every untaken peak near a whole multiple of that charge's spacing from it. The taken flags
 * carry across charges, so each peak joins at most one ladder and higher charges claim theirs
 * first.
 */
#include "analysis/workbench/peaks/hdx_ladder.h"

#include "analysis/data/next_line.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Peaks of the rows after the column heading, within [low, high], up to the first above high.
std::vector<HdxPeak> readLadderPeaks(std::istream& file, double low, double high) {
    std::vector<HdxPeak> peaks;
    std::string line;
    bool inRows = false;
    while (true) {
        const int status = Get_Next_Line(file, line);
        if (status == LINE_END_OF_FILE || status == LINE_READ_ERROR)
            break;
        if (!inRows) {
            // Rows are only parsed after a line holding the column heading, and the heading line
            // itself is skipped.
            inRows = line.find("Peak Location") != std::string::npos;
            continue;
        }
        double mz = 0, abundance = 0;
        if (std::sscanf(line.c_str(), "%lf %lf", &mz, &abundance) != 2)
            continue;
        // The rows are taken to ascend in m/z, so the first one above high ends the read.
        if (mz > high)
            break;
        if (mz >= low)
            peaks.push_back({mz, abundance, false});
    }
    return peaks;
}

int untakenCount(const std::vector<HdxPeak>& peaks) {
    int n = 0;
    for (const HdxPeak& p : peaks)
        n += p.taken ? 0 : 1;
    return n;
}

// Index of the first peak not yet taken that has a later untaken partner spaced by s within
// the tolerance; -1 when there is none.
int ladderAnchor(const std::vector<HdxPeak>& peaks, double s, double t) {
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        if (peaks[i].taken)
            continue;
        for (std::size_t j = i + 1; j < peaks.size(); ++j) {
            if (peaks[j].taken)
                continue;
            const double d = std::fabs(peaks[j].mz - peaks[i].mz);
            // Example: z = 1 with a 5 % tolerance gives s = 1.006174922 and accepts spacings from
            // 0.9559 to 1.0565.
            if (d >= (1 - t) * s && d <= (1 + t) * s)
                return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

int List_Len(const std::vector<HdxPeak>& peaks) {
    int n = 0;
    for (std::size_t i = 1; i < peaks.size(); ++i)
        n += peaks[i].taken ? 0 : 1;
    return n;
}

int GetHDXfromFile(std::istream& file, int lowCharge, int highCharge, std::vector<HdxChargeResult>& results,
                   double lowMz, double highMz, double tolerancePercent) {
    results.clear();
    if (lowCharge < 1 || highCharge < lowCharge)
        return -1;
    std::vector<HdxPeak> peaks = readLadderPeaks(file, lowMz, highMz);
    results.resize(highCharge - lowCharge + 1);
    const double t = tolerancePercent * 0.01;
    for (int z = highCharge; z >= lowCharge; --z) {
        HdxChargeResult& result = results[highCharge - z];
        result.charge = z;
        // With fewer than two free peaks no ladder can form, so the result keeps its charge and
        // zero sums.
        if (untakenCount(peaks) < 2)
            continue;
        const double s = kHdxLadderSpacing / z;
        const int anchor = ladderAnchor(peaks, s, t);
        if (anchor < 0)
            continue;
        const double anchorMz = peaks[anchor].mz;
        for (HdxPeak& p : peaks) {
            if (p.taken)
                continue;
            const double offset = std::fmod(std::fabs(p.mz - anchorMz), s);
            // This accepts an offset either way from a multiple. At t = 0.05 an offset up to 5 %
            // of s counts, and so does one within 5 % short of the next multiple. The anchor has
            // offset 0 and is taken too.
            if (offset <= t * s || offset >= s - t * s) {
                p.taken = true;
                result.abundance += p.abundance;
                result.weightedMz += p.abundance * p.mz;
            }
        }
    }
    return static_cast<int>(peaks.size());
}
