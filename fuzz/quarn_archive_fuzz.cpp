// The Quarn reader's core on any ".Z" file: it unpacks through a temporary file that never
// outlives the read, and ends as a read of the plain file does.
#include "analysis/data/quarn_reader.h"
#include "analysis/workbench/settings/program_settings.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/quarn_read_checks.h"
#include "platform/runtime/popups.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ui::ScopedScriptedResponder popups;
    const std::string path = fuzzfiles::writeInput("input.dat.Z", data, size);
    const std::filesystem::path temp = fuzzfiles::freshFolder("temp");
    UnzipToolFlag = 1;
    TempFolderPath = temp.string();
    SpectrumRecord record;
    const DetectModeQuestion ask = [] {
        return std::optional<HeterodyneAnswer>(HeterodyneAnswer{DETECT_POSITIVE_HETERODYNE, 2e5});
    };
    checkQuarnRead(ReadQuarnFile(path, record, true, ask), record);
    if (!std::filesystem::is_empty(temp))
        fuzzfiles::fail("the unpacked copy outlived the read");
    return 0;
}
