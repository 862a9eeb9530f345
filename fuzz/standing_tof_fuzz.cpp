// The standing-TOF reader on any file, with the bin width answered to its question: the
// input's first line is the answer, the rest the file. Points as they stand or bins of the
// width, or -1 with its message and the record as it was.
#include "analysis/data/standing_tof_reader.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/record_checks.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = text.find('\n');
    const std::string answer = text.substr(0, std::min<std::size_t>(newline, 20)); // the prompt's 20
    const std::size_t skip = newline == std::string::npos ? size : newline + 1;
    const std::string path = fuzzfiles::writeInput("tof.txt", data + skip, size - skip);
    const std::optional<double> width = StandingTofBinWidth(size % 2 == 0, answer);
    if (width && !(*width > 0 && *width < 100))
        fuzzfiles::fail("a bin width outside 0 to 100");

    SpectrumRecord plain = fuzzrecord::marked();
    ReadReport report;
    const int status = Get_Standing_TOF(path, std::nullopt, plain, report);
    fuzzrecord::checkRead(status, report, plain);
    if (status != 0)
        return 0;
    if (plain.x_data.size() != plain.data.size() || plain.domain != DOMAIN_EXPLICIT_X)
        fuzzfiles::fail("points without their m/z");
    if (!width)
        return 0;

    // Binned. Widths that make millions of empty bins are read correctly but slowly: the unit
    // tests cover the limit, the fuzzer spends its time elsewhere.
    const double bins = std::ceil(plain.x_data.back() / static_cast<float>(*width)) + 1;
    if (std::isfinite(bins) && bins > (1 << 20) && bins <= (1 << 26))
        return 0;
    SpectrumRecord binned = fuzzrecord::marked();
    ReadReport binReport;
    const int binStatus = Get_Standing_TOF(path, width, binned, binReport);
    fuzzrecord::checkRead(binStatus, binReport, binned);
    if (binStatus != 0)
        return 0;
    if (binned.x_data.size() != binned.data.size() || binned.point_count > (1 << 26))
        fuzzfiles::fail("bins without their m/z, or more bins than a spectrum holds");
    // Every point lands in a bin: the bins hold the file's intensity, to the rounding of
    // single-precision sums.
    double total = 0, kept = 0, magnitude = 0;
    for (float v : binned.data)
        total += v;
    for (float v : plain.data) {
        kept += v;
        magnitude += std::fabs(v);
    }
    const double tolerance = 1e-6 * magnitude * static_cast<double>(plain.data.size()) + 1e-9;
    if (std::isfinite(total) && std::isfinite(magnitude) && std::fabs(total - kept) > tolerance)
        fuzzfiles::fail("the bins do not hold the file's intensity");
    return 0;
}
