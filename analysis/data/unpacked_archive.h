// A single-file ".Z" archive unpacked for reading: its entry goes to a new, uniquely named file
// in the TEMP folder, which is deleted again when the object goes; no existing file is ever
// overwritten or removed.
#pragma once

#include <string>

// True for a path ending in ".Z" or ".z".
bool isZipArchivePath(const std::string& path);
// `archive` without its ".Z".
std::string withoutZSuffix(const std::string& archive);

class UnpackedArchive {
public:
    UnpackedArchive() = default;
    UnpackedArchive(const UnpackedArchive&) = delete;
    UnpackedArchive& operator=(const UnpackedArchive&) = delete;
    ~UnpackedArchive();

    // Unpacks `archive`; 0, or the nonzero result of the extraction (no file is left behind).
    int unpack(const std::string& archive);
    // The unpacked file (empty before a successful unpack).
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// With an unpacking tool configured (WINZIP) and a ".Z" `source`, unpacks it into `unpacked`
// and points `reading` at the copy; otherwise `reading` is the source itself. False when
// unpacking failed.
bool unpackIfArchive(const std::string& source, UnpackedArchive& unpacked, std::string& reading);
