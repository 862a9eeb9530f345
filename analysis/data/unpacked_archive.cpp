/*
 * Unpacks a ".Z" archive into a fresh temporary file and deletes that file again. unpackIfArchive
 * decides whether unpacking applies. UnpackedArchive::unpack reserves a unique name with mkstemp
 * and has unzip1 extract over it. The destructor, or the next unpack, removes the previous copy,
 * so one object holds at most one copy at a time.
 */
#include "analysis/data/unpacked_archive.h"

#include "analysis/data/zip_archive.h"
#include "analysis/workbench/settings/program_settings.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A unique, empty file in the TEMP folder named after the archive without ".Z"; the entry is
// extracted over it.
std::string makeTemporaryFile(const std::string& archivePath) {
    fs::path folder = TempFolderPath.empty() ? fs::temp_directory_path() : fs::path(TempFolderPath);
    const std::string base = fs::path(withoutZSuffix(archivePath)).filename().string();
    std::string pattern = (folder / (base + ".XXXXXX")).string();
    // mkstemp fills in the XXXXXX in place and creates the file exclusively, so the name is taken
    // before extraction writes to it; only the descriptor is closed here.
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return {};
    close(fd);
    return pattern;
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}
} // namespace

bool isZipArchivePath(const std::string& path) {
    // Only the last two characters count: "a.Z" and "b.z" match, a bare "Z" does not.
    return path.size() >= 2 && path[path.size() - 2] == '.' && (path.back() == 'Z' || path.back() == 'z');
}

std::string withoutZSuffix(const std::string& archive) {
    return isZipArchivePath(archive) ? archive.substr(0, archive.size() - 2) : archive;
}

UnpackedArchive::~UnpackedArchive() {
    if (!path_.empty())
        removeQuietly(path_);
}

int UnpackedArchive::unpack(const std::string& archive) {
    if (!path_.empty())
        removeQuietly(path_);
    path_ = makeTemporaryFile(archive);
    if (path_.empty())
        return -4;
    // A working copy, removed after reading: not worth waiting for the disk.
    const int result =
        unzip1(archive, fs::path(path_).parent_path().string(), fs::path(path_).filename().string(), false);
    if (result != 0) {
        removeQuietly(path_);
        path_.clear();
    }
    return result;
}

bool unpackIfArchive(const std::string& source, UnpackedArchive& unpacked, std::string& reading) {
    reading = source;
    if (!UnzipToolFlag || !isZipArchivePath(source))
        return true;
    if (unpacked.unpack(source) != 0)
        return false;
    reading = unpacked.path();
    return true;
}
