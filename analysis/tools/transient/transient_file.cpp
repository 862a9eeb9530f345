/*
 * Produces a transient file's text header and writes it followed directly by the raw sample bytes.
 * TransientHeader fixes most fields and fills in the point count, bandwidth, the two calibration
 * coefficients and the frequency range. WriteTransientFile takes that header string and the
 * samples and writes them through a replacing file.
 */
#include "analysis/tools/transient/transient_file.h"

#include "platform/text/number_format.h"
#include "platform/text/replacing_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

std::string TransientHeader(int points, double bandwidth, double a, double b, double initialFrequency,
                            double finalFrequency) {
    using text::format;
    std::string h;
    // Every line ends in CR LF, the final "Data:" line included, so the sample bytes begin
    // straight after it.
    auto line = [&h](const std::string& s) { h += s + "\r\n"; };
    line("QUARN Data File v3.0");
    line("");
    line("Phase Parameters:");
    line(format("Optimized Sweep Rate:%f[b4]", {50.0}));
    line(format("Optimized Delay:%f[b4]", {0.0}));
    line(format("Optimized Constant:%f[b4]", {360.0}));
    line(format("Final Frequency:%f[b4]", {finalFrequency}));
    line(format("Initial Frequency:%f[b4]", {initialFrequency}));
    line(format("Initial Constant:%f[b4]", {0.0}));
    line(format("Detection BW:%f[b4]", {bandwidth}));
    line(format("Use Phase Delay F:%i", {0}));
    line("");
    line("Data Parameters:");
    line("Digitizer: NI_DIGITIZER");
    line(format("Data Points: %i", {points}));
    line("Storage Type: float");
    line("Collection Mode: NORMAL");
    line(format("Bandwidth: %f", {bandwidth}));
    line("Voltage Scale: 0.0000159963");
    line("Detect Mode: 0");
    line("Reference Frequency: 0.000000");
    line("Calibration Type: 0");
    line(format("Source Coeff0:%f", {a}));
    line(format("Source Coeff1:%f", {b}));
    line("Source Coeff2:  0.000000");
    line("Trap Voltage: 1.0000");
    line("Data:");
    return h;
}

WriteResult WriteTransientFile(const std::string& path, const std::string& header, const float* samples,
                               int points) {
    text::ReplacingFile file(path);
    if (!file.ok())
        return writeFailure("File Invalid", "exiting");
    // The floats are written as their in-memory bytes, so the build is refused on a big-endian
    // host rather than writing the wrong byte order.
    static_assert(std::endian::native == std::endian::little, "samples are stored little-endian");
    const bool written =
        file.write(header) && file.write(samples, static_cast<std::size_t>(points) * sizeof(float));
    if (!written || !file.commit())
        return outputError(path);
    return {};
}
