// Unpacking an archive with the external archiver that the WINZIP setting names, for readers
// whose own extraction failed. The archiver runs with an argument list (never through a
// shell) and extracts into a private folder in the TEMP folder; the folder and everything in
// it are removed when the object goes. The archive itself is never changed.
#pragma once

#include <string>

class ArchiverUnpack {
public:
    ArchiverUnpack() = default;
    ArchiverUnpack(const ArchiverUnpack&) = delete;
    ArchiverUnpack& operator=(const ArchiverUnpack&) = delete;
    ~ArchiverUnpack();

    // Runs `program -min -e <archive> <folder>`. True when it ended with exit status 0 and left
    // a file to read: the archive's name without ".Z", else the only file it extracted.
    bool unpack(const std::string& program, const std::string& archive);
    // The extracted file (empty before a successful unpack).
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};
