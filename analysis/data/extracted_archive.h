// ".Z" sources of the writers: the archive's entry unpacked into a unique file in the
// temporary folder, deleted again when the object goes, so no user file is overwritten.
#pragma once

#include <optional>
#include <string>

// True for a path whose last two characters are "." and "Z" or "z".
bool isZArchivePath(const std::string& path);

// `archive` without its ".Z".
std::string withoutZSuffix(const std::string& archive);

class ExtractedArchive {
public:
    // Unpacks the archive's first entry; check ok().
    explicit ExtractedArchive(const std::string& archive);
    ~ExtractedArchive();
    ExtractedArchive(const ExtractedArchive&) = delete;
    ExtractedArchive& operator=(const ExtractedArchive&) = delete;

    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool ok_ = false;
};

// With an unpacking tool configured and a ".Z" `source`, unpacks it into `extracted` and points
// `reading` at the copy; otherwise `reading` is the source itself. False when unpacking failed.
bool unpackIfArchive(const std::string& source, std::optional<ExtractedArchive>& extracted,
                     std::string& reading);
