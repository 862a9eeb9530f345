#include "fuzz/fuzz_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fuzzfiles {

namespace {
struct Scratch {
    fs::path path;
    Scratch() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id at a fixed width, so that no path's length (and no code path that
        // depends on it) changes from one run to the next.
        char name[32];
        std::snprintf(name, sizeof name, "vantorix-fuzz-%010d", static_cast<int>(getpid()));
        path = base / name;
        fs::remove_all(path, ec);
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
} // namespace

const fs::path& scratch() {
    static Scratch s;
    return s.path;
}

std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const fs::path p = scratch() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush())
        fail("cannot write the input file");
    return p.string();
}

fs::path freshFolder(const std::string& name) {
    const fs::path p = scratch() / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directory(p);
    return p;
}

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace fuzzfiles
