// The Bruker fid reader on any folder: the input holds the folder's "acqus" text, a few control
// bytes and its fid. A read ends in 0 with exactly the asked-for samples, or in -1 with one
// "File Input Error" and the record as it was. The full transient's read (16 MiB) is left to the
// tests; here every fid is short of it, so that read must refuse each one.
//
// Input: [acqus length L][flags][preset count, signed][L bytes of acqus][fid bytes...]
//   flags bit 0: no fid file; bit 1: the fid is a folder
#include "analysis/data/bruker_reader.h"
#include "fuzz/fuzz_files.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

SpectrumRecord earlierRecord(int32_t count) {
    SpectrumRecord r;
    r.data = {42.0f};
    r.point_count = count;
    return r;
}

void checkRefusal(int status, const ReadReport& report, const SpectrumRecord& record) {
    if (status != -1 || report.messages.size() != 1 || report.messages[0].title != "File Input Error" ||
        record.data != std::vector<float>{42.0f})
        fuzzfiles::fail("a failed read without -1 and one message, or with the record changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t acqusLength = std::min<std::size_t>(data[0], size - 3);
    const std::uint8_t flags = data[1];
    const int32_t count = static_cast<std::int8_t>(data[2]);
    const std::uint8_t* acqus = data + 3;
    const std::uint8_t* fid = acqus + acqusLength;
    const std::size_t fidSize = size - 3 - acqusLength;

    const fs::path folder = fuzzfiles::freshFolder("bruker");
    std::ofstream(folder / "acqus", std::ios::binary)
        .write(reinterpret_cast<const char*>(acqus), static_cast<std::streamsize>(acqusLength));
    if (flags & 2)
        fs::create_directory(folder / "fid");
    else if (!(flags & 1))
        std::ofstream(folder / "fid", std::ios::binary)
            .write(reinterpret_cast<const char*>(fid), static_cast<std::streamsize>(fidSize));

    SpectrumRecord record = earlierRecord(count);
    ReadReport report;
    const int status = Get_Bruker2_Data(folder.string(), 0, record, report);
    if (status == 0) {
        if (record.point_count != count || record.data.size() != std::size_t(count) ||
            !report.messages.empty())
            fuzzfiles::fail("a read whose samples are not the asked-for count");
    } else {
        checkRefusal(status, report, record);
    }

    SpectrumRecord full = earlierRecord(1);
    ReadReport fullReport;
    checkRefusal(Get_Bruker_Data(folder.string(), full, fullReport), fullReport, full);
    return 0;
}
