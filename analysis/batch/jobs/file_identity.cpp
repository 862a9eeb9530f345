/*
 * Builds FileIdentity values from what lstat gives, compares them, and turns them into and back
 * from the four-number text the state files keep. Paths are examined with lstat, so a symbolic
 * link is described as itself and not as its target. Both the modification time and the change
 * time are packed into a single count of nanoseconds. IdentityText and ParseIdentity use one
 * format: four decimal numbers with single spaces between them.
 */
#include "analysis/batch/jobs/file_identity.h"

#include <charconv>
#include <sys/stat.h>

FileIdentity IdentityOfStat(const struct stat& st) {
    // Seconds times 1e9 plus the nanoseconds. For example, 2 s and 5 ns give 2000000005.
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string NotARegularFile(unsigned mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return " is a symbolic link";
    if (S_ISFIFO(mode))
        return " is a FIFO";
    if (S_ISDIR(mode))
        return " is a folder";
    return " is not a regular file";
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityOfStat(st);
}

std::optional<FileIdentity> RegularFileIdentityOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return IdentityOfStat(st);
}

std::int64_t ChangeTimeOfStat(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

std::int64_t RegularFileChangeTimeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return ChangeTimeOfStat(st);
}

bool SameFile(const FileIdentity& now, const FileIdentity& noted) {
    return now.inode == noted.inode && now.size == noted.size && now.modified == noted.modified;
}

bool SameFile(const std::optional<FileIdentity>& now, const std::optional<FileIdentity>& noted) {
    // Two missing files count as the same, but a file present on one side and missing on the other
    // does not.
    return now && noted ? SameFile(*now, *noted) : !now && !noted;
}

bool OneFileNow(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode;
}

std::optional<std::uint64_t> DeviceOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return static_cast<std::uint64_t>(st.st_dev);
    const std::size_t slash = path.find_last_of('/');
    // The folder is everything before the last slash: "data/a.raw" gives "data", "/a" gives "/",
    // and "a.raw" gives ".". stat is used here, so a link standing for the folder is followed.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(folder.c_str(), &st) == 0)
        return static_cast<std::uint64_t>(st.st_dev);
    return std::nullopt;
}

std::string IdentityText(const FileIdentity& id) {
    // Fields come in the order ParseIdentity reads them, separated by single spaces. A negative
    // size or time is written with its minus sign.
    return std::to_string(id.device) + " " + std::to_string(id.inode) + " " + std::to_string(id.size) + " " +
           std::to_string(id.modified);
}

namespace {

// One decimal number and the single space after it (none after the last).
template <class T> bool takeNumber(std::string_view& text, T& value, bool last) {
    // from_chars accepts no leading space or '+', so the text must begin exactly with the digits
    // (a minus sign is allowed for signed fields).
    const char* end = text.data() + text.size();
    const auto [next, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || next == text.data())
        return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    // The last number must end the text. Any trailing character, even a space or a line end, makes
    // the parse fail.
    if (last)
        return text.empty();
    if (text.empty() || text.front() != ' ')
        return false;
    text.remove_prefix(1);
    return true;
}

} // namespace

std::optional<FileIdentity> ParseIdentity(std::string_view text) {
    FileIdentity id;
    // Stops at the first field that fails. For example, "1 2 3" fails at the fourth field, and "1
    // 2 3 4 " fails because of its trailing space.
    if (takeNumber(text, id.device, false) && takeNumber(text, id.inode, false) &&
        takeNumber(text, id.size, false) && takeNumber(text, id.modified, true))
        return id;
    return std::nullopt;
}
