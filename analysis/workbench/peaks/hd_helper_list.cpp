/*
 * Formats a peak list into text rows with an escape sequence before each column, and works out a
 * height-weighted mean m/z. It also maps list rows to peak entries so that a row's peak can be
 * removed. The list may show the peaks in reverse order.
 */
#include "analysis/workbench/peaks/hd_helper_list.h"

#include <algorithm>
#include <cstdio>

namespace {

// A zero divisor gives 0, so a spectrum maximum of 0 or a zero FWHM prints as 0.
double ratio(double a, double b) {
    return b != 0 ? a / b : 0.0;
}

} // namespace

std::vector<std::string> HdHelperRows(const std::vector<HdPeakRow>& peaks, double spectrumMax, double scale) {
    std::vector<std::string> rows;
    rows.reserve(peaks.size());
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const HdPeakRow& p = peaks[i];
        // Each row's difference is to the previous peak's m/z; the first row shows 0.
        const double diff = i == 0 ? 0.0 : p.mz - peaks[i - 1].mz;
        char text[512];
        const int n =
            std::snprintf(text, sizeof text,
                          "\033p20c%i\033p100c%.4f\033p180c%.4f\033p300c%.2f\033p410c%.4f"
                          "\033p510c%.4f\033p610c%.0f",
                          static_cast<int>(i + 1), p.mz, diff, p.frequency,
                          ratio(100 * p.height, spectrumMax), p.height * scale, ratio(p.mz, p.fwhm));
        // n is the length snprintf wanted; clamping it to the buffer keeps a cut-off row within
        // text.
        rows.emplace_back(text,
                          static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof text) - 1)));
    }
    return rows;
}

double HdCentreOfMass(const std::vector<HdPeakRow>& peaks, double spectrumMax) {
    double weighted = 0, total = 0;
    for (const HdPeakRow& p : peaks) {
        // The weights are percent of spectrumMax. For example, heights 50 and 150 at m/z 100 and
        // 200 with a maximum of 200 weigh 25 and 75, giving 175.
        const double relative = ratio(100 * p.height, spectrumMax);
        weighted += p.mz * relative;
        total += relative;
    }
    return ratio(weighted, total);
}

int PeakEntryForListRow(int row, int peakCount, bool reversed) {
    if (row < 0 || row >= peakCount)
        return -1;
    // Reversed lists count from the end; for example, row 0 of 5 peaks is entry 4.
    return reversed ? peakCount - 1 - row : row;
}

bool RemovePeakForListRow(SpectrumRecord& record, int row, bool reversed) {
    // count is limited to the peaks array, so a peak_count larger than the array cannot index past
    // it.
    const int count = std::clamp<int>(record.peak_count, 0, static_cast<int>(record.peaks.size()));
    const int entry = PeakEntryForListRow(row, count, reversed);
    if (entry < 0)
        return false;
    record.peaks.erase(record.peaks.begin() + entry);
    record.peak_count = count - 1;
    return true;
}
