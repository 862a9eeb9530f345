#include "platform/text/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<unsigned> serial{0};

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link that another user put into a shared sticky folder (such as /tmp) is not followed,
// as the kernel's protected_symlinks rule has it: it could lead a save onto any file of ours.
bool mayFollow(const std::string& link, const struct stat& st) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || st.st_uid == ::geteuid() || st.st_uid == folder.st_uid;
}

// Follows symbolic links from `path` to the file they lead to (which need not exist yet).
// Nothing, with errno ELOOP for a chain that never ends or EACCES for a link that may not be
// followed.
std::optional<std::string> followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        if (!mayFollow(path, st)) {
            errno = EACCES;
            return std::nullopt;
        }
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            return path; // changed meanwhile: the rename then replaces whatever is there
        const std::string next(link.data(), static_cast<std::size_t>(n));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Gives the new file the owner, group and mode of the file it replaces. The owner can only be
// kept by a privileged process and the group only by a member of it; otherwise the new file
// is the user's own, as any new file would be. The mode is set last: changing the owner
// clears the set-id bits.
void takeOwnerAndMode(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && old.st_gid != ::getegid())
            (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)!::fchmod(fd, old.st_mode & 07777);
}

} // namespace

namespace text {

std::string temporaryNameBeside(const std::string& destination) {
    const auto slash = destination.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
    // The process id at a fixed width: the name's length does not depend on the process.
    char pid[16];
    std::snprintf(pid, sizeof pid, "%010d", static_cast<int>(::getpid()));
    const std::string suffix = std::string(".part") + pid + "-" + std::to_string(serial++);
    constexpr std::size_t kNameMax = 255;
    if (name.size() + suffix.size() > kNameMax)
        name.resize(kNameMax - suffix.size());
    return folder + name + suffix;
}

std::optional<int> temporaryWriterOf(std::string_view fileName) {
    const std::size_t part = fileName.rfind(".part");
    if (part == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = fileName.substr(part + 5);
    constexpr std::size_t kPidDigits = 10;
    if (rest.size() < kPidDigits + 2 || rest[kPidDigits] != '-')
        return std::nullopt;
    auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(rest.substr(0, kPidDigits)) || !digits(rest.substr(kPidDigits + 1)))
        return std::nullopt;
    long pid = 0;
    for (char c : rest.substr(0, kPidDigits))
        pid = pid * 10 + (c - '0');
    if (pid <= 0 || pid > INT_MAX)
        return std::nullopt;
    return static_cast<int>(pid);
}

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

bool syncFolderOf(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL || errno == EROFS;
    ::close(dir);
    return synced;
}

ReplacingFile::ReplacingFile(std::string target, bool durable)
    : target_(std::move(target)), durable_(durable) {
    ignoreFileSizeSignal();
    std::optional<std::string> destination = followLinks(target_);
    if (!destination)
        return;
    destination_ = std::move(*destination);

    struct stat old {};
    const bool replacing = ::stat(destination_.c_str(), &old) == 0;
    if (replacing) {
        if (S_ISDIR(old.st_mode)) {
            errno = EISDIR;
            return;
        }
        // Replacing by rename needs only the folder to be writable; the file itself must be
        // writable too, as it would be for writing in place. A file without any write
        // permission was made read-only on purpose, which even a privileged user keeps.
        if (::access(destination_.c_str(), W_OK) != 0)
            return;
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            errno = EACCES;
            return;
        }
    }
    // The temporary lands in the destination's folder, so the final rename never crosses file
    // systems. A new file's mode is left to the umask; a replacement starts private and takes
    // the old file's mode before anything is written.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = temporaryNameBeside(destination_);
        fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     replacing ? 0600 : 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        return;
    }
    if (replacing)
        takeOwnerAndMode(fd_, old);
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

bool ReplacingFile::write(const void* bytes, std::size_t size) {
    if (!ok())
        return false;
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        // Large blocks go in pieces below the kernel's per-call limit of about 2 GiB.
        const std::size_t piece = size < (std::size_t{1} << 30) ? size : (std::size_t{1} << 30);
        const ssize_t n = ::write(fd_, p, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacingFile::commit() {
    if (!ok())
        return false;
    const int fd = fd_;
    fd_ = -1;
    // The data reach the disk before the name does: renamed first, a crash could leave an
    // empty or partial file under the target's name. close() also reports delayed write
    // errors (network and quota file systems).
    const bool synced = !durable_ || ::fsync(fd) == 0;
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        if (!synced)
            errno = syncError;
        failed_ = true;
        return false;
    }
    if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        failed_ = true;
        return false;
    }
    committed_ = true;
    // The rename itself is on the disk only once the folder is synced.
    if (durable_ && !syncFolderOf(destination_)) {
        failed_ = true;
        return false;
    }
    return true;
}

} // namespace text
