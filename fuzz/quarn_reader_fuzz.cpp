// The Quarn reader's core on any file: it ends in 0 with samples for every point (and for SED
// data a second block of the same length), or in -1 with its message last.
#include "analysis/data/quarn_reader.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/quarn_read_checks.h"
#include "platform/runtime/popups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ui::ScopedScriptedResponder popups;
    const std::string path = fuzzfiles::writeInput("input.dat", data, size);
    SpectrumRecord record;
    // Files without a version take the detect mode asked for.
    const DetectModeQuestion ask = [] {
        return std::optional<HeterodyneAnswer>(HeterodyneAnswer{DETECT_NEGATIVE_HETERODYNE, 150000.0});
    };
    checkQuarnRead(ReadQuarnFile(path, record, size % 2 == 0, ask), record);
    return 0;
}
