// The command-line archiver on any archive: extraction writes only plain files directly in the
// target folder; adding a file never leaves the rebuilt copy behind, and an archive that
// extracted cleanly still does after the addition, with the added file in it.
#include "analysis/tools/archiver/archiver.h"
#include "fuzz/fuzz_files.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string archive = fuzzfiles::writeInput("input.Z", data, size);
    const fs::path out = fuzzfiles::freshFolder("out");
    std::string error;
    const bool extracted = archiverExtract(archive, out.string(), error) == 0;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (!entry.is_regular_file() || entry.path().parent_path() != out)
            fuzzfiles::fail("extraction wrote something other than a file in the target folder");

    const fs::path added = fuzzfiles::scratch() / "added.dat";
    if (!fs::exists(added))
        std::ofstream(added, std::ios::binary) << "added bytes";
    const int status = archiverAdd(archive, added.string(), error);
    if (fs::exists(archive + ".part"))
        fuzzfiles::fail("the rebuilt archive was left behind");
    if (status == 0 && extracted) {
        const fs::path again = fuzzfiles::freshFolder("again");
        if (archiverExtract(archive, again.string(), error) != 0 || !fs::exists(again / "added.dat"))
            fuzzfiles::fail("an added file cannot be extracted");
    }
    return 0;
}
