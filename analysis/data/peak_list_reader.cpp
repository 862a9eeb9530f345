/*
 * Turns a ".pks" peak list into a spectrum record. PeakListPathOf finds the list's name,
 * ReadPeakFileContents parses and checks the file, and Get_Quarn_Peak_List builds the stick points
 * and the peak array in local buffers. The record is filled only after every check has passed.
 */
#include "analysis/data/peak_list_reader.h"

#include "analysis/data/peak_list_text.h"
#include "platform/text/find_text.h"

#include <climits>

std::string PeakListPathOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const long at = text::findText(path, ".Z", false, nameStart);
    if (at < 0)
        return path;
    return path.substr(0, static_cast<std::size_t>(at)) + "_Z.pks";
}

int Get_Quarn_Peak_List(std::string& path, SpectrumRecord& record, ReadReport& report) {
    path = PeakListPathOf(path);
    PeakFileContents c;
    if (ReadPeakFileContents(path, c, report) != 0)
        return -1;
    const int n = c.count;
    // Caps the count so that 5 * n + 2 cannot overflow an int: at the largest n allowed, 5 * n + 2
    // is still at most INT_MAX.
    if (n > (INT_MAX - 2) / 5)
        return report.fail("File Input Error", "The peak list " + path + " holds too many peaks.");

    // For example, two peaks give 12 points: x[0] is the low end, indices 1 to 5 and 6 to 10
    // belong to the peaks, and x[11] is the high end.
    const int points = 5 * n + 2;
    const double low = c.lowMz - 1, high = c.highMz + 1;
    std::vector<double> x(points, 0.0);
    SampleArray y(points, 0.0f);
    std::vector<PeakEntry> peaks(n);
    x[0] = low;
    x[points - 1] = high;
    double prev = low;
    for (int i = 0; i < n; ++i) {
        const PeakFileRow& row = c.rows[i];
        const double m = row.mz;
        // Two zero-height points at one and two thirds of the gap from the previous peak (or the
        // low end); with prev 99 and m 102 they fall at 100 and 101.
        x[5 * i + 1] = prev + (m - prev) / 3;
        x[5 * i + 2] = prev + 2 * (m - prev) / 3;
        // Three points at m, of which only the middle one carries the height, so the stick rises
        // and falls at a single m/z.
        x[5 * i + 3] = x[5 * i + 4] = x[5 * i + 5] = m;
        y[5 * i + 4] = static_cast<float>(row.height);
        // Rows run in ascending m/z; the array runs the other way, as after a peak search,
        // so that the peak list prints again in the order it was read.
        PeakEntry& p = peaks[n - 1 - i];
        p.height = static_cast<float>(row.height);
        p.apex = m;
        p.mz = m;
        p.spare = row.frequency;
        // For example, m/z 500 at resolving power 100000 gives a width of 0.005; a power of zero
        // or less gives 0 and avoids dividing by it.
        p.fwhm = row.resolving_power > 0 ? m / row.resolving_power : 0.0;
        p.origin = -1;
        prev = m;
    }

    Set_Default_Parameters(record);
    setBoundedText(record.path, path, kPathMax);
    record.point_count = points;
    record.data = std::move(y);
    record.x_data = std::move(x);
    record.peaks = std::move(peaks);
    record.peak_count = n;
    record.domain = DOMAIN_EXPLICIT_X;
    return 0;
}
