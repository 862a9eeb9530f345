/*
 * Runs an external archiver into a fresh private folder under the TEMP setting or the system temp
 * folder, then finds the file to read among those extracted. The object owns that folder and
 * removes it with everything in it on destruction, so path() is valid only while the object lives.
 * Each object unpacks at most once.
 */
#include "analysis/data/archiver_unpack.h"

#include "analysis/data/unpacked_archive.h"
#include "analysis/workbench/settings/program_settings.h"
#include "platform/process/launch.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Unpacking a large archive takes seconds; an archiver that hangs is ended after this.
constexpr int kArchiverTimeoutMs = 600000;

// The file to read among those extracted into `folder`, or empty.
std::string extractedFile(const fs::path& folder, const std::string& archive) {
    std::error_code ec;
    // The archive's own name minus ".Z" is preferred. Otherwise the folder must hold exactly one
    // regular file; none, or two or more without that name, give empty.
    const fs::path named = folder / fs::path(withoutZSuffix(archive)).filename();
    if (fs::is_regular_file(named, ec))
        return named.string();
    std::string only;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
            only = entry.path().string();
            ++count;
        }
    }
    return count == 1 ? only : std::string();
}

} // namespace

ArchiverUnpack::~ArchiverUnpack() {
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

bool ArchiverUnpack::unpack(const std::string& program, const std::string& archive) {
    // folder_ is set by the first attempt even when that attempt fails, so a second call is always
    // refused.
    if (program.empty() || !folder_.empty())
        return false;
    std::error_code ec;
    const fs::path temp = TempFolderPath.empty() ? fs::temp_directory_path(ec) : fs::path(TempFolderPath);
    std::string folder = (temp / "vantorix-unpack.XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, which is why the pattern is kept
    // in a mutable string.
    if (!mkdtemp(folder.data()))
        return false;
    // Recorded before the archiver runs, so the destructor removes the folder even when the run
    // fails.
    folder_ = folder;
    const launch::RunResult run =
        launch::runAndWait(program, {"-min", "-e", archive, folder_}, kArchiverTimeoutMs);
    // A timeout, a failed start or any non-zero exit leaves path_ empty and returns false.
    if (!run.started || !run.finished || run.exitCode != 0)
        return false;
    path_ = extractedFile(folder_, archive);
    return !path_.empty();
}
