// The LC-MS series reader on any peak lists: the input makes one to three peak-list files of
// a series. A chromatogram of one point per file, recomputed for an m/z window into the same
// shape; or -1 with its message and the record as it was.
#include "analysis/data/lcms_series.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/record_checks.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte: how many files (1 to 3) and whether a missing one ends the series.
    const int files = 1 + data[0] % 3;
    const bool missingLast = (data[0] & 0x80) != 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    const std::filesystem::path folder = fuzzfiles::freshFolder("series");
    std::vector<std::string> paths;
    for (int i = 0; i < files; ++i) {
        const std::size_t from = restSize * i / files, to = restSize * (i + 1) / files;
        const std::string name = "series/run" + std::to_string(i) + ".dat_Z.pks";
        paths.push_back(fuzzfiles::writeInput(name, rest + from, to - from));
    }
    if (missingLast)
        paths.push_back((folder / "missing.dat_Z.pks").string());

    SpectrumRecord record = fuzzrecord::marked();
    ReadReport report;
    const int status = Get_Quarn_Lcms_Data(paths, record, report);
    fuzzrecord::checkRead(status, report, record);
    if (status != 0)
        return 0;
    const std::size_t n = paths.size();
    if (static_cast<std::size_t>(record.point_count) != n || record.x_data.size() != n ||
        record.file_list.size() != n || record.file_count != static_cast<int>(n) ||
        record.domain != DOMAIN_CHROMATOGRAM)
        fuzzfiles::fail("a chromatogram that is not one point per file");

    // The selected-ion chromatogram of a window: the same points, or the record as it was.
    SpectrumRecord before = record;
    ReadReport again;
    const double lo = size > 2 ? data[1] * 4.0 : 0, hi = size > 2 ? data[2] * 8.0 : 1000;
    if (RecalculateChromatogram(record, MzWindow{lo, hi}, again) == 0) {
        if (record.data.size() != n || record.x_data.size() != n ||
            std::memcmp(record.x_data.data(), before.x_data.data(), n * sizeof(double)) != 0)
            fuzzfiles::fail("a recomputed chromatogram changed its shape or detection times");
    } else if (!fuzzrecord::same(record, before) || again.messages.empty()) {
        fuzzfiles::fail("a refused recomputation changed the chromatogram or said nothing");
    }
    return 0;
}
