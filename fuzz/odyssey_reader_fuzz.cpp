// The Odyssey reader on any file: samples for every point, or -1 with its message and the
// record untouched.
#include "analysis/data/odyssey_reader.h"
#include "fuzz/foreign_read_checks.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("input.dat", data, size);
    SpectrumRecord record;
    ReadReport report;
    checkForeignRead(ReadOdysseyData(path, record, report), report, record);
    return 0;
}
