// The frequency data file reader on any file, as the open reaches it (after the magic line)
// and alone: samples for every point, or -1 with its message and the record as it was.
#include "analysis/data/frequency_file.h"
#include "analysis/data/quarn_reader.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/quarn_read_checks.h"
#include "fuzz/record_checks.h"
#include "platform/runtime/popups.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        const std::string path = fuzzfiles::writeInput("header.pfd", data, size);
        std::ifstream file(path, std::ios::binary);
        SpectrumRecord record = fuzzrecord::marked();
        ReadReport report;
        const int status = Get_Quarn_Frequency_Data_v10(file, size, record, report);
        fuzzrecord::checkRead(status, report, record);
        if (status == 0 &&
            (record.domain != DOMAIN_FREQUENCY_MZ || record.path != fuzzrecord::marked().path ||
             record.x_data != fuzzrecord::marked().x_data))
            fuzzfiles::fail(
                "a read frequency file is not a frequency spectrum, or changed the path or x values");
    }
    // Through the open: the magic line first.
    static const char magic[] = "Vantorix Frequency Datafile v1.0\r\n";
    std::string whole(magic);
    whole.append(reinterpret_cast<const char*>(data), size);
    const std::string path =
        fuzzfiles::writeInput("run.pfd", reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size());
    ui::ScopedScriptedResponder popups;
    SpectrumRecord record;
    const QuarnRead read = ReadQuarnFile(path, record, false);
    if (!read.frequencyData)
        fuzzfiles::fail("a frequency file not taken as one");
    checkQuarnRead(read, record);
    return 0;
}
