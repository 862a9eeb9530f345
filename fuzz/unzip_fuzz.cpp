// unzip1 on any archive: a result of 0 leaves the output file, any other result leaves none.
#include "analysis/data/zip_archive.h"
#include "fuzz/fuzz_files.h"

#include <filesystem>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string archive = fuzzfiles::writeInput("input.Z", data, size);
    const fs::path out = fuzzfiles::freshFolder("out");
    const int status = unzip1(archive, out.string(), "entry.dat");
    if (status != 0 && !fs::is_empty(out))
        fuzzfiles::fail("a failed extraction left its output");
    if (status == 0 && !fs::exists(out / "entry.dat"))
        fuzzfiles::fail("a successful extraction wrote no file");
    if (status < -7 || status > 0 || status == -1 || status == -2)
        fuzzfiles::fail("a result code outside the table");
    return 0;
}
