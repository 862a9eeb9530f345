// Writes Quarn data files for tests: a magic line, header lines, a marker line and binary
// sample blocks, in any version's layout (including broken ones).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

enum class SampleKind { Float32, Int16, Float64 };

struct QuarnFileSpec {
    std::vector<std::string> leadingLines; // before the magic line (e.g. empty lines)
    std::string magic = "QUARN Data File v3.0";
    std::vector<std::string> header; // key lines between the magic line and the marker
    std::string marker = "Data:";
    std::string lineEnd = "\r\n";
    SampleKind kind = SampleKind::Float32;
    std::vector<double> samples; // the first block, written in `kind`
    bool sed = false;            // write a second block after `secondMarker`
    std::string secondMarker = "Imaginary Data:";
    std::vector<double> second;
};

// Writes the file; returns its path.
std::filesystem::path writeQuarnFile(const std::filesystem::path& path, const QuarnFileSpec& spec);

// The standard data-parameter lines of a header: "Data Points:", "Storage Type:" (omitted when
// `storage` is empty) and "Bandwidth:".
std::vector<std::string> dataParameterLines(int points, const std::string& storage,
                                            double bandwidth = 2000000.0);

// The header of a chirp-excited float transient: an experiment script whose excitation sweeps
// from `lowFreq` to `highFreq` (Hz) at `sweepRate` (Hz/us) and whose detection starts `delay`
// seconds after it, then the data-parameter lines.
std::vector<std::string> chirpTransientHeader(double lowFreq, double highFreq, double sweepRate, double delay,
                                              double bandwidth, int points);

// A folder under the system's temporary folder, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
