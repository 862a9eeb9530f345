// A file written beside its target under a unique temporary name and renamed over the target
// only once everything has been written, so a failed or interrupted save never leaves a
// half-written file under the target's name and never damages a file that was there before.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

class ReplacingFile {
public:
    // Creates the temporary file in the target's folder; check ok().
    explicit ReplacingFile(std::string target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False once creating or writing has failed.
    bool ok() const { return fd_ >= 0 && !failed_; }
    const std::string& target() const { return target_; }

    bool write(const void* bytes, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Closes the file and renames it over the target; false (and the target untouched) when
    // anything went wrong.
    bool commit();

private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    bool failed_ = false;
    bool committed_ = false;
};

} // namespace text
