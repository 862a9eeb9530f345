/*
 * Writes the peak-list file text. FormatPeakListFile builds the header, then converts each entry's
 * apex to m/z and frequency through apexScales. It prints one row per entry with relative and
 * scaled height, resolving power and, optionally, S/N. Only the first peak_count entries, bounded
 * by the array size, are read.
 */
#include "analysis/workbench/peaks/peak_list_file.h"

#include "analysis/workbench/calibration/conversions.h"
#include "platform/text/printf_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

template <typename... Args> void appendf(std::string& out, const char* format, Args... args) {
    out += text::printfString(format, args...);
}

int entryCount(const SpectrumRecord& record) {
    return std::clamp<int>(record.peak_count, 0, static_cast<int>(record.peaks.size()));
}

// m/z and frequency of every entry's apex under the record's law.
void apexScales(const SpectrumRecord& record, std::vector<double>& mz, std::vector<double>& freq) {
    const int n = entryCount(record);
    std::vector<double> apex(n);
    for (int i = 0; i < n; ++i)
        apex[i] = record.peaks[i].apex;
    mz.assign(n, 0.0);
    freq.assign(n, 0.0);
    Pt_tomass(apex.data(), mz.data(), n, record);
    Pt_tofreq(apex.data(), freq.data(), n, record);
}

} // namespace

double PeakHeightPercentBase(bool haveSpectrum, double yMax, int referenceIntensityMax) {
    // The reference maximum is divided as an int, so 12345 gives 123, not 123.45.
    return haveSpectrum ? yMax / 100.0 : static_cast<double>(referenceIntensityMax / 100);
}

double PeakCentreOfMass(const SpectrumRecord& record) {
    std::vector<double> mz, freq;
    apexScales(record, mz, freq);
    double weighted = 0, total = 0;
    // mz holds one value per counted entry, so each index is valid in peaks.
    for (std::size_t i = 0; i < mz.size(); ++i) {
        weighted += record.peaks[i].height * mz[i];
        total += record.peaks[i].height;
    }
    return total != 0 ? weighted / total : 0.0;
}

int PeakResolvingPower(double mz, double fwhm) {
    if (fwhm == 0)
        return 0;
    // Adding 0.5 before truncation rounds positive ratios: 500 / 0.003 = 166666.67 gives 166667.
    const double v = mz / fwhm + 0.5;
    // A value beyond the int range would make the cast undefined, so it gives 0 instead.
    if (!std::isfinite(v) || v >= static_cast<double>(INT_MAX) + 1.0 ||
        v <= static_cast<double>(INT_MIN) - 1.0)
        return 0;
    return static_cast<int>(v);
}

std::string FormatPeakListFile(const SpectrumRecord& r, const PeakListFileSettings& s, bool withSn) {
    std::string out;
    appendf(out, "There were %d Peaks found from m/z= %8.2f    to m/z= %8.2f.\n", r.peak_count, s.searchLowMz,
            s.searchHighMz);
    out += r.trap_voltage < 0 ? "NEGATIVE ION MODE\n" : "POSITIVE ION MODE\n";
    appendf(out, "Noise threshold: %f        Peak threshold: %f\n", static_cast<double>(s.noiseThreshold),
            static_cast<double>(s.peakThreshold));
    if (r.detection_delay == 0)
        out += "\n";
    else
        appendf(out, "Data Detected at (seconds): %f\n", r.detection_delay);
    appendf(out, "Center of Mass for the Assigned Window is  %9.4f\n\n ", PeakCentreOfMass(r));
    // The heading line holds "Peak Location", the text GetHDXfromFile waits for before it reads
    // rows.
    out += withSn ? " Peak Location    Peak Height      Scaled Abundance          Resolving Power         "
                    "Frequency            S/N\n\n"
                  : " Peak Location    Peak Height      Scaled Abundance          Resolving Power         "
                    "Frequency\n\n";

    // The row format carries the m/z decimals in its first field.
    const int d = std::clamp(s.mzDecimals, 0, 15);
    char rowFormat[160];
    // Doubled percent signs survive as format specifiers and only the m/z precision is filled in,
    // so d = 4 makes the first field " %10.4f".
    std::snprintf(rowFormat, sizeof rowFormat,
                  withSn
                      ? " %%10.%if       %%9.4f       %%14.7f              %%10d         %%16.6f    %%10.2f\n"
                      : " %%10.%if       %%9.4f       %%14.7f              %%10d         %%14.6f\n",
                  d);
    std::vector<double> mz, freq;
    apexScales(r, mz, freq);
    for (int i = static_cast<int>(mz.size()) - 1; i >= 0; --i) {
        const PeakEntry& p = r.peaks[i];
        // percentBase is a hundredth of the maximum, so a height of 5000 under a maximum of 20000
        // shows 25.
        const double relative = s.percentBase != 0 ? p.height / s.percentBase : 0.0;
        const int rp = PeakResolvingPower(mz[i], p.fwhm);
        if (withSn)
            appendf(out, rowFormat, mz[i], relative, p.height * s.scale, rp, freq[i], p.sn);
        else
            appendf(out, rowFormat, mz[i], relative, p.height * s.scale, rp, freq[i]);
    }
    return out;
}

std::string PeakListPathBeside(const std::string& dataPath) {
    const std::size_t slash = dataPath.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only '/' separates folders. A name shorter than four characters is cut whole, so "dir/ab"
    // becomes "dir/.pks".
    const std::size_t cut = std::min<std::size_t>(4, dataPath.size() - nameStart);
    return dataPath.substr(0, dataPath.size() - cut) + ".pks";
}
