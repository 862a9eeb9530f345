// The Wox reader on any file, alone and co-added with itself, asking for the point count its
// header gives (as the panel presets it) or for a count taken from the input's size.
#include "analysis/data/wox_reader.h"
#include "fuzz/foreign_read_checks.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfiles::writeInput("input.bin", data, size);
    WoxHeader header;
    ReadReport headerReport;
    const int headerStatus = ReadWoxHeader(path, header, headerReport);
    if (headerStatus != 0 && (headerStatus != -1 || headerReport.messages.empty()))
        fuzzfiles::fail("a refused header without -1 and a message");
    CalibrationInput input;
    input.pointCount = header.pointCount() > 0 ? header.pointCount() : static_cast<int32_t>(size / 8);
    const std::vector<std::string> paths =
        size % 2 ? std::vector<std::string>{path} : std::vector<std::string>{path, path};
    SpectrumRecord record;
    ReadReport report;
    const int status = ReadWoxFiles(paths, input, record, report);
    checkForeignRead(status, report, record);
    if (status == 0 && headerStatus != 0)
        fuzzfiles::fail("samples read under a refused header");
    return 0;
}
