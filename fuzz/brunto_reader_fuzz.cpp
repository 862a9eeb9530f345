// The Brunto reader on any file, for each column choice, asking for the records the file holds
// or one more.
#include "analysis/data/brunto_reader.h"
#include "fuzz/foreign_read_checks.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("input.bin", data, size);
    const int displays[] = {DISPLAY_REAL,  DISPLAY_PHASE,     2,
                            DISPLAY_FIFTH, DISPLAY_IMAGINARY, DISPLAY_WOX_SAMPLES};
    for (int display : displays) {
        CalibrationInput input;
        input.display = display;
        input.pointCount = static_cast<int32_t>(size / 20 + (size % 3 == 0 ? 1 : 0));
        SpectrumRecord record;
        ReadReport report;
        checkForeignRead(ReadBruntoRecords(path, input, record, report), report, record);
    }
    return 0;
}
