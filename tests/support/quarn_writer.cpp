/*
 * Writes Quarn-style test data files. Each file has optional leading lines, the magic line, header
 * lines and a marker, each ended by the spec's line end. The samples follow in binary in the
 * chosen type, optionally followed by a second marker and block. The file also builds the standard
 * header lines of a chirp transient and makes a temporary folder that removes itself.
 */
#include "support/quarn_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

namespace {
void writeBlock(std::ofstream& out, SampleKind kind, const std::vector<double>& values) {
    for (double v : values) {
        switch (kind) {
        // Samples are written in the machine's native byte order.
        case SampleKind::Float32: {
            float f = static_cast<float>(v);
            out.write(reinterpret_cast<const char*>(&f), sizeof f);
            break;
        }
        case SampleKind::Int16: {
            // The cast drops any fraction, so 3.7 is written as 3.
            int16_t s = static_cast<int16_t>(v);
            out.write(reinterpret_cast<const char*>(&s), sizeof s);
            break;
        }
        case SampleKind::Float64:
            out.write(reinterpret_cast<const char*>(&v), sizeof v);
            break;
        }
    }
}
} // namespace

fs::path writeQuarnFile(const fs::path& path, const QuarnFileSpec& spec) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Throws only when the file cannot be opened.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    for (const auto& line : spec.leadingLines)
        out << line << spec.lineEnd;
    out << spec.magic << spec.lineEnd;
    for (const auto& line : spec.header)
        out << line << spec.lineEnd;
    out << spec.marker << spec.lineEnd;
    writeBlock(out, spec.kind, spec.samples);
    if (spec.sed) {
        // A line end comes before the second marker, so the marker starts a line after the binary
        // first block.
        out << spec.lineEnd << spec.secondMarker << spec.lineEnd;
        writeBlock(out, spec.kind, spec.second);
    }
    return path;
}

std::vector<std::string> dataParameterLines(int points, const std::string& storage, double bandwidth) {
    std::vector<std::string> lines{"Data Parameters:", "Data Points: " + std::to_string(points)};
    if (!storage.empty())
        lines.push_back("Storage Type: " + storage);
    // std::to_string prints six decimals, so 500000 becomes "500000.000000".
    lines.push_back("Bandwidth: " + std::to_string(bandwidth));
    return lines;
}

std::vector<std::string> chirpTransientHeader(double lowFreq, double highFreq, double sweepRate, double delay,
                                              double bandwidth, int points) {
    // %.10g keeps whole numbers plain and allows up to ten significant digits: 3e-4 prints as
    // 0.0003.
    auto num = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.10g", v);
        return std::string(b);
    };
    std::vector<std::string> h = {
        "Experiment Script:",
        "time: 0.001",
        "excite:",
        "emode: chirp",
        "lowfreq: " + num(lowFreq),
        "highfreq: " + num(highFreq),
        "sweeprate: " + num(sweepRate),
        "endevent:",
        "time: " + num(delay),
        "endevent:",
        "time: 0.5",
        "detect:",
        "dbandwidth: " + num(bandwidth),
        "endevent:",
    };
    // The "float" storage line is always included, matching sample blocks written as Float32.
    for (const std::string& l : dataParameterLines(points, "float", bandwidth))
        h.push_back(l);
    return h;
}

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "vantorix-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder; the filled-in pattern becomes
    // the path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // Removal errors go to ec and are ignored, so the destructor never throws.
    fs::remove_all(path_, ec);
}

} // namespace testsupport
