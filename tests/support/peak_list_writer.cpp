#include "support/peak_list_writer.h"

#include <cstdio>
#include <fstream>

namespace testsupport {

namespace {
// Always passes three doubles, and formats with fewer conversions ignore the extras; output longer
// than 255 characters is cut.
std::string printed(const char* format, double a, double b = 0, double c = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}
} // namespace

std::string pksText(const PksSpec& s) {
    const int count = s.count.value_or(static_cast<int>(s.peaks.size()));
    std::string out = "There were " + std::to_string(count) +
                      printed(" Peaks found from m/z= %8.2f    to m/z= %8.2f.\n", s.lowMz, s.highMz);
    out += "POSITIVE ION MODE\n";
    out += "Noise threshold: 0.000000        Peak threshold: 0.000000\n";
    out += s.detectedAt ? printed("Data Detected at (seconds): %f\n", *s.detectedAt) : "\n";
    const std::string heading =
        " Peak Location    Peak Height      Scaled Abundance          Resolving Power         Frequency\n\n";
    switch (s.layout) {
    case PksLayout::Panel:
        // Panel puts the heading's blank after the two newlines, and Batch puts it before
        // "Center"; both print a fixed 500.0.
        out += printed("Center of Mass for the Assigned Window is  %9.4f\n\n ", 500.0) + heading;
        break;
    case PksLayout::Batch:
        out += printed(" Center of Mass for the Assigned Window is   %9.4f\n\n", 500.0) + heading;
        break;
    case PksLayout::Plain:
        out += heading;
        break;
    }
    for (const PksPeak& p : s.peaks) {
        // Scaled Abundance is the height times 1000.
        out += printed(" %10.4f       %9.4f       %14.7f", p.mz, p.height, p.height * 1000);
        out += printed("              %10.0f", p.resolvingPower);
        out += printed("         %14.6f\n", p.frequency);
    }
    return out;
}

std::string writePks(const std::filesystem::path& path, const PksSpec& spec) {
    std::ofstream(path, std::ios::binary) << pksText(spec);
    return path.string();
}

} // namespace testsupport
