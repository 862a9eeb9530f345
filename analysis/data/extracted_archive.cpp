/*
 * Unpacks a ".Z" archive's entry into a uniquely named file in the configured temporary folder, or
 * the system one, and removes that file in the destructor. unpackIfArchive decides whether
 * unpacking applies and points the reader at the copy.
 */
#include "analysis/data/extracted_archive.h"

#include "analysis/data/zip_archive.h"
#include "analysis/workbench/settings/program_settings.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

bool isZArchivePath(const std::string& path) {
    // Only the last two characters count: "a.Z" and "a.z" match, while "Z" alone does not.
    return path.size() >= 2 && path[path.size() - 2] == '.' && (path.back() == 'Z' || path.back() == 'z');
}

std::string withoutZSuffix(const std::string& archive) {
    return isZArchivePath(archive) ? archive.substr(0, archive.size() - 2) : archive;
}

ExtractedArchive::ExtractedArchive(const std::string& archive) {
    std::error_code ec;
    const fs::path folder = TempFolderPath.empty() ? fs::temp_directory_path(ec) : fs::path(TempFolderPath);
    std::string pattern =
        (folder / (fs::path(withoutZSuffix(archive)).filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the six X's and creates the file, which reserves the name. The descriptor
    // is closed at once, and unzip1 then writes to that name.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return;
    ::close(fd);
    path_ = pattern;
    const fs::path p(path_);
    ok_ = unzip1(archive, p.parent_path().string(), p.filename().string()) == 0;
}

ExtractedArchive::~ExtractedArchive() {
    if (!path_.empty()) {
        std::error_code ec;
        fs::remove(path_, ec);
    }
}

bool unpackIfArchive(const std::string& source, std::optional<ExtractedArchive>& extracted,
                     std::string& reading) {
    reading = source;
    if (!UnzipToolFlag || !isZArchivePath(source))
        return true;
    extracted.emplace(source);
    reading = extracted->path();
    return extracted->ok();
}
