/*
 * Builds the text of the batch ".pks" peak lists and the names they are written under. A file's
 * output names come from its path with the last dot of the file name turned into an underscore.
 * The same rule finds files of one run whose outputs would collide; the first of them keeps its
 * names. Both list formatters share the header lines, the height-weighted centre of mass and the
 * column heading. Each then writes one row per peak, converting between m/z, data point and
 * frequency under the record's calibration.
 */
#include "analysis/batch/batch_peak_list.h"

#include "analysis/workbench/calibration/conversions.h"
#include "analysis/workbench/peaks/peak_list_file.h"
#include "platform/text/printf_text.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

using text::printfString;

// Decimals that fit the row templates ("%10.<d>f").
int clampDecimals(int decimals) {
    // Keeps the precision passed to the "%10.*f" row format in range: 15 becomes 12 and -1 becomes
    // 0.
    return std::clamp(decimals, 0, 12);
}

std::string headerLines(const SpectrumRecord& record, int count, const BatchListHeader& h) {
    std::string s = printfString("There were %d Peaks found from m/z= %8.2f    to m/z= %8.2f.\n", count,
                                 h.searchLowMz, h.searchHighMz);
    // The ion-mode line depends only on the sign of the trap voltage.
    s += record.trap_voltage < 0 ? "NEGATIVE ION MODE\n" : "POSITIVE ION MODE\n";
    s += printfString("Noise threshold: %f        Peak threshold: %f\n",
                      static_cast<double>(h.noiseThreshold), static_cast<double>(h.peakThreshold));
    // A zero detection delay still writes a line, an empty one in place of the time.
    s += record.detection_delay != 0
             ? printfString("Data Detected at (seconds): %f\n", record.detection_delay)
             : std::string("\n");
    return s;
}

// The height-weighted mean m/z of the listed peaks (0 when they carry no height).
template <class Peak> std::string centreLine(const std::vector<Peak>& peaks, double scale) {
    // The scale multiplies both sums and cancels out, unless it is zero; then the divisor is zero
    // and the line shows 0. Example: m/z 100 at height 1 and m/z 200 at height 3 give (100 + 600)
    // / 4 = 175.
    double weighted = 0, heights = 0;
    for (const Peak& p : peaks) {
        weighted += p.mz * p.height * scale;
        heights += p.height * scale;
    }
    return std::string(" Center of Mass for the Assigned Window is  ") +
           printfString(" %9.4f\n\n", heights != 0 ? weighted / heights : 0.0);
}

constexpr const char* kHeading =
    " Peak Location    Peak Height       Scaled Abundance      Resolving Power      Frequency";

double percentOf(double height, double maximum) {
    // An empty window (maximum 0) gives 0 percent instead of a division by zero.
    return maximum != 0 ? 100.0 * height / maximum : 0.0;
}

double frequencyOfMass(double mz, const SpectrumRecord& record) {
    double point = 0, f = 0;
    // Goes from m/z to a fractional data point and then to a frequency, both under the record's
    // current calibration.
    Mass_topt(&mz, &point, 1, record);
    Pt_tofreq(&point, &f, 1, record);
    return f;
}

} // namespace

std::string BatchOutputStem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // Only '/' separates folders, and a dot before it is never replaced: "run.1/sample" stays
    // "run.1/sample".
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string stem = path;
    const std::size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot >= nameStart)
        stem[dot] = '_';
    return stem;
}

std::vector<int> BatchStemClashes(const std::vector<std::string>& files) {
    std::map<std::string, int> first;
    std::vector<int> clashes;
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        // emplace keeps the first index seen for a stem, so each later file with that stem reports
        // that first file. Example: "e.dat", "e_dat", "f.dat" give -1, 0, -1.
        const auto [it, added] = first.emplace(BatchOutputStem(files[static_cast<std::size_t>(i)]), i);
        clashes.push_back(added ? -1 : it->second);
    }
    return clashes;
}

std::string BatchStemClashReason(const std::string& earlier) {
    return "Its outputs would take the names of the outputs of " + earlier + "; the file is skipped.";
}

std::optional<std::string> BatchPeakListPath(const std::string& path, int sourceKind, int scanIndex) {
    const std::string stem = BatchOutputStem(path);
    switch (sourceKind) {
    case SOURCE_XCALIBUR: {
        // The scan index is zero-based and the name carries index + 1: index 4 gives "_0005". A
        // scan number past 9999 falls back to the plain stem.
        const int scan = scanIndex + 1;
        if (scan >= 1 && scan <= 9999)
            return stem + printfString("_%04d", scan) + ".pks";
        return stem + ".pks";
    }
    case SOURCE_QUARN:
    case SOURCE_ODYSSEY:
        return stem + ".pks";
    // Source kinds other than Xcalibur, Quarn and Odyssey get no list name, and the caller writes
    // no list.
    default:
        return std::nullopt;
    }
}

std::string FormatBatchPeakList(const SpectrumRecord& record, const std::vector<BatchPickedPeak>& peaks,
                                const BatchListHeader& header, double maximum, double scale, int decimals,
                                bool withSn) {
    const int count = static_cast<int>(peaks.size());
    std::string s = headerLines(record, count, header);
    s += centreLine(peaks, scale);
    s += kHeading;
    s += withSn ? "\t\tSN\n\n" : "\n\n";
    // A mass list's rows keep the finding order, use five fixed decimals whatever `decimals` says,
    // and print 0 in the frequency column.
    if (record.domain == DOMAIN_MASS_LIST) {
        for (const BatchPickedPeak& p : peaks)
            s += printfString(" %10.5f       %9.4f       %14.7f              %d         %14.6f\n", p.mz,
                              percentOf(p.height, maximum), p.height * scale,
                              PeakResolvingPower(p.mz, p.fwhm), 0.0);
        return s;
    }
    const int d = clampDecimals(decimals);
    // Peaks were found from high m/z down, so walking them backwards lists them in ascending m/z.
    for (auto it = peaks.rbegin(); it != peaks.rend(); ++it) {
        const BatchPickedPeak& p = *it;
        // The frequency is recomputed from the picked m/z under the record's law, not taken from
        // the peak's stored frequency.
        const double f = frequencyOfMass(p.mz, record);
        const int rp = PeakResolvingPower(p.mz, p.fwhm);
        if (withSn)
            s += printfString(" %10.*f       %9.4f       %14.7f              %d         %14.6f     %9.2f\n",
                              d, p.mz, percentOf(p.height, maximum), p.height * scale, rp, f, p.sn);
        else
            s += printfString(" %10.*f       %9.4f       %14.7f              %d         %14.6f\n", d, p.mz,
                              percentOf(p.height, maximum), p.height * scale, rp, f);
    }
    return s;
}

std::string FormatAutoCalPeakList(const SpectrumRecord& record, const std::vector<RecalibratedPeak>& peaks,
                                  const BatchListHeader& header, double maximum, double scale, int decimals) {
    std::string s = headerLines(record, static_cast<int>(peaks.size()), header);
    s += centreLine(peaks, scale);
    s += kHeading;
    s += "\n\n";
    const int d = clampDecimals(decimals);
    // The auto-calibration already gives the rows in ascending m/z, so they are written in the
    // order received.
    for (const RecalibratedPeak& p : peaks) {
        double f = 0;
        // Frequency and resolving power both start from the apex point under the record's law,
        // which AutoCalibrate replaces with the fitted one on success. Only the m/z column uses
        // the peak's recalibrated value.
        Pt_tofreq(&p.apexPoint, &f, 1, record);
        const int rp = PeakResolvingPower(SPt_tomass(p.apexPoint, record), p.fwhm);
        s += printfString(" %10.*f       %9.4f       %1.7f              %d         %14.6f\n", d, p.mz,
                          percentOf(p.height, maximum), p.height * scale, rp, f);
    }
    return s;
}
