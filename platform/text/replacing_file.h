// A file written beside its target under a unique temporary name and renamed over the target
// only once everything has been written and synced, so a failed or interrupted save, a full
// disk or a power loss never leaves a half-written file under the target's name and never
// damages a file that was there before.
//
// The replaced file keeps what the user set on it: the new file takes its mode (and its owner
// and group where the process may set them), and a symbolic link stays a link while the file
// it leads to is replaced. A file the user may not write (or one marked read-only for
// everybody) is not replaced: the save fails with EACCES as if it had been written in place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace text {

class ReplacingFile {
public:
    // Creates the temporary file in the folder of the file to be replaced; check ok(). When
    // that fails, errno says why (EACCES for a file the user may not write). A working copy
    // that is removed after use (`durable` false) skips the syncs of commit().
    explicit ReplacingFile(std::string target, bool durable = true);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False once creating or writing has failed.
    bool ok() const { return fd_ >= 0 && !failed_; }
    // The path as given.
    const std::string& target() const { return target_; }
    // The file that commit() replaces: the target, or where its symbolic links lead.
    const std::string& destination() const { return destination_; }
    // The temporary file, open for reading and writing, for writers that seek (zip archives);
    // -1 when it could not be created or after commit().
    int descriptor() const { return fd_; }
    // The temporary file's name, for writers that only take a file name (a library, a
    // picture saver): they write the file by that name, then commit() puts it in place. Empty
    // when it could not be created.
    const std::string& temporary() const { return temporary_; }

    bool write(const void* bytes, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Syncs the file, renames it over the destination and syncs the folder, so that the new
    // contents survive a crash once this returns true. False (and the destination untouched
    // unless only the folder sync failed) when anything went wrong.
    bool commit();

private:
    std::string target_;
    std::string destination_;
    std::string temporary_;
    int fd_ = -1;
    bool durable_ = true;
    bool failed_ = false;
    bool committed_ = false;
};

// A write past the process's file-size limit raises SIGXFSZ, which ends the program by default;
// ignored, the write fails with EFBIG and is reported like a full disk. Programs call this at
// start-up (every ReplacingFile calls it too).
void ignoreFileSizeSignal();

// The temporary name beside `destination` under which a save of this process writes: the
// file name followed by ".part", the process id in ten digits, "-" and a number unique in
// the process (a name near the 255-byte limit is shortened to make room).
std::string temporaryNameBeside(const std::string& destination);
// The process id in a temporary name of that shape; nothing for any other name. A temporary
// whose process is gone was left by a save that was cut short.
std::optional<int> temporaryWriterOf(std::string_view fileName);

// Syncs the folder holding `path` so that a rename or removal in it is on the disk; false
// when the sync failed (file systems that cannot sync a folder count as success).
bool syncFolderOf(const std::string& path);

} // namespace text
