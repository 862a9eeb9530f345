/*
 * Builds a chromatogram with one point per peak list of an LC-MS series. It also maps between each
 * peak list's name and its data file's name, so a record that keeps only data file names can find
 * its peak lists again. readPoint reads one list and sums its heights, either all of them or those
 * inside an m/z window. The first read and each later recalculation fill local arrays and move
 * them into the record only after every list has been read. Calculate_SIC and Calculate_TIC reach
 * the record through the global `panels` slot table.
 */
#include "analysis/data/lcms_series.h"

#include "analysis/data/peak_list_text.h"
#include "analysis/data/slot_table.h"

#include <algorithm>

namespace {

constexpr std::string_view kPeakListSuffix = "_Z.pks";

// Both name mappings start their search after the last '/', so a folder name containing the suffix
// is never cut. For example, "/d/a.Z/run.dat_Z.pks" gives "/d/a.Z/run.dat.Z".
std::size_t nameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// One point of the chromatogram from one peak list. Heights are summed in single precision,
// the samples' own precision.
struct ChromatogramPoint {
    double time = 0;
    float intensity = 0;
};

int readPoint(const std::string& peakList, int index, const std::optional<MzWindow>& window,
              ChromatogramPoint& point, ReadReport& report) {
    PeakFileContents c;
    if (ReadPeakFileContents(peakList, c, report) != 0)
        return -1;
    // A peak list without a detection time gets its position in the series as x, so the third list
    // gets x = 2.
    point.time = c.detectionTime.value_or(index);
    point.intensity = 0;
    double lo = 0, hi = 0;
    if (window) {
        // The window's ends are put in order, so the windows (500, 400) and (400, 500) select the
        // same peaks.
        lo = std::min(window->first, window->second);
        hi = std::max(window->first, window->second);
    }
    for (const PeakFileRow& row : c.rows)
        if (!window || (row.mz >= lo && row.mz <= hi))
            point.intensity += static_cast<float>(row.height);
    return 0;
}

} // namespace

std::string LcmsDataFileName(const std::string& peakListPath) {
    const std::size_t at = peakListPath.find(kPeakListSuffix, nameStart(peakListPath));
    if (at == std::string::npos)
        return peakListPath;
    return peakListPath.substr(0, at) + ".Z";
}

std::string LcmsPeakListName(const std::string& dataFile) {
    // Everything from the first ".Z" onward is replaced, so both "run.dat.Z" and "run.dat.Zip"
    // become "run.dat_Z.pks".
    const std::size_t at = dataFile.find(".Z", nameStart(dataFile));
    if (at == std::string::npos)
        return dataFile;
    return dataFile.substr(0, at) + std::string(kPeakListSuffix);
}

int Get_Quarn_Lcms_Data(const std::vector<std::string>& paths, SpectrumRecord& record, ReadReport& report) {
    if (paths.empty())
        return report.fail("File Input Error", "No peak lists were chosen.");
    const int count = static_cast<int>(paths.size());
    std::vector<double> x(count);
    SampleArray y(count);
    // A failing list returns at once. The record has not been touched yet, because the points go
    // into `x` and `y` first.
    for (int i = 0; i < count; ++i) {
        ChromatogramPoint point;
        if (readPoint(paths[i], i, std::nullopt, point, report) != 0)
            return -1;
        x[i] = point.time;
        y[i] = point.intensity;
    }
    std::vector<std::string> files;
    files.reserve(paths.size());
    for (const std::string& p : paths)
        files.push_back(LcmsDataFileName(p));

    // The record is reset to the default block before the series fields are assigned, the same
    // order the Odyssey reader follows.
    Set_Default_Parameters(record);
    record.file_list = std::move(files);
    record.file_count = count;
    record.x_data = std::move(x);
    record.data = std::move(y);
    record.point_count = count;
    record.domain = DOMAIN_CHROMATOGRAM;
    return 0;
}

int RecalculateChromatogram(SpectrumRecord& r, const std::optional<MzWindow>& window, ReadReport& report) {
    const int count = r.point_count;
    // Requiring at least `count` names in file_list keeps `file_list[i]` in range for every point.
    // A negative point_count is refused before it could size the vectors.
    if (r.domain != DOMAIN_CHROMATOGRAM || count < 0 || r.file_list.size() < static_cast<std::size_t>(count))
        return report.fail("Warning", "The spectrum is not an LC-MS chromatogram.");
    std::vector<double> x(count);
    SampleArray y(count);
    for (int i = 0; i < count; ++i) {
        ChromatogramPoint point;
        if (readPoint(LcmsPeakListName(r.file_list[i]), i, window, point, report) != 0)
            return -1;
        x[i] = point.time;
        y[i] = point.intensity;
    }
    // Only the two sample arrays change. point_count, file_list and the domain stay as they were,
    // because the recalculated series has the same files.
    r.x_data = std::move(x);
    r.data = std::move(y);
    return 0;
}

namespace {

// The slot must be in range, in use and still hold a chromatogram. The returned pointer refers
// into `panels`, not to a copy.
SpectrumRecord* openChromatogram(int slot, ReadReport& report) {
    if (slot < 0 || slot >= kSlotCount || panels[slot].in_use == 0 ||
        panels[slot].spectrum.domain != DOMAIN_CHROMATOGRAM) {
        report.fail("Warning", "The chromatogram this spectrum was opened from is no longer open.");
        return nullptr;
    }
    return &panels[slot].spectrum;
}

} // namespace

int Calculate_SIC(int slot, double mz1, double mz2, ReadReport& report) {
    SpectrumRecord* r = openChromatogram(slot, report);
    return r ? RecalculateChromatogram(*r, MzWindow{mz1, mz2}, report) : -1;
}

int Calculate_TIC(int slot, ReadReport& report) {
    SpectrumRecord* r = openChromatogram(slot, report);
    return r ? RecalculateChromatogram(*r, std::nullopt, report) : -1;
}
