// The text readers of peak lists, LC-MS series and standing TOF files on any file: each ends
// in 0 with a record whose arrays hold `point_count` values (and `peak_count` peaks), or in -1
// with one message and the record as it was.
#include "analysis/data/lcms_series.h"
#include "analysis/data/peak_list_reader.h"
#include "analysis/data/standing_tof_reader.h"
#include "fuzz/fuzz_files.h"

#include <cstdint>

namespace {

SpectrumRecord untouched() {
    SpectrumRecord r;
    r.data = {42};
    r.point_count = 1;
    r.domain = DOMAIN_FREQUENCY;
    return r;
}

void check(int status, const SpectrumRecord& r, const ReadReport& report, int domain) {
    if (status == 0) {
        if (!report.messages.empty())
            fuzzfiles::fail("a read that succeeded left a message");
        if (r.domain != domain || r.point_count < 0 ||
            r.data.size() != static_cast<std::size_t>(r.point_count) || r.x_data.size() != r.data.size() ||
            r.peaks.size() != static_cast<std::size_t>(r.peak_count))
            fuzzfiles::fail("the arrays do not match the counts");
        return;
    }
    if (status != -1 || report.messages.size() != 1)
        fuzzfiles::fail("a refused read gives -1 and one message");
    if (r.data != std::vector<float>{42} || r.point_count != 1 || r.domain != DOMAIN_FREQUENCY)
        fuzzfiles::fail("a refused read changed the record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = fuzzfiles::writeInput("input.pks", data, size);
    {
        SpectrumRecord r = untouched();
        ReadReport report;
        check(Get_Quarn_Peak_List(path, r, report), r, report, DOMAIN_EXPLICIT_X);
        if (r.domain == DOMAIN_EXPLICIT_X)
            for (int i = 1; i < r.point_count; ++i)
                if (r.data[i] != 0 && i % 5 != 4)
                    fuzzfiles::fail("a stick off its place");
    }
    {
        SpectrumRecord r = untouched();
        ReadReport report;
        const int status = Get_Quarn_Lcms_Data({path, path}, r, report);
        check(status, r, report, DOMAIN_CHROMATOGRAM);
        if (status == 0 && r.file_list.size() != 2)
            fuzzfiles::fail("one data file per point");
        // The member has no "_Z.pks" name, so its entry names the peak list itself: the total
        // ion chromatogram computed again is the one the series reader made.
        const auto total = r.data;
        if (status == 0 && (RecalculateChromatogram(r, std::nullopt, report) != 0 || r.data != total))
            fuzzfiles::fail("the TIC differs from the series reader's");
    }
    for (const std::optional<double>& width : {std::optional<double>(), std::optional<double>(0.5)}) {
        SpectrumRecord r = untouched();
        ReadReport report;
        check(Get_Standing_TOF(path, width, r, report), r, report, DOMAIN_EXPLICIT_X);
    }
    return 0;
}
