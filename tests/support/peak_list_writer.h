// Peak-list files for the reader tests, written line by line to the ".pks" layout: the count
// and search range, ion mode, thresholds, the detection-time line, then the centre-of-mass line
// and the column heading (as the peak-list panel writes them, or as the batch runs do with a
// leading blank), or the older heading without the centre-of-mass line, and one row a peak.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PksPeak {
    double mz = 0;
    double height = 0; // "Peak Height" column
    int resolvingPower = 0;
    double frequency = 0;
};

enum class PksLayout { Panel, Batch, Plain };

struct PksSpec {
    std::optional<int> count; // the count on line 1; the number of peaks when unset
    double lowMz = 100, highMz = 1000;
    std::optional<double> detectedAt; // seconds
    PksLayout layout = PksLayout::Panel;
    std::vector<PksPeak> peaks;
};

std::string pksText(const PksSpec& spec);
// Writes pksText(spec) to `path` and returns the path as a string.
std::string writePks(const std::filesystem::path& path, const PksSpec& spec);

} // namespace testsupport
