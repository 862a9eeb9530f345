#include "analysis/batch/jobs/no_replace_moves.h"

#include "analysis/batch/jobs/job_files.h"
#include "platform/text/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CopyResult copyExclusive(const std::string& from, const std::string& to, std::string& why, int& error,
                         bool* sourceUnreadable, const std::optional<FileIdentity>& expected) {
    // A link is never copied in place of the file it leads to.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        error = errno;
        why = std::strerror(error);
        if (in >= 0)
            ::close(in);
        return CopyResult::Failed;
    }
    if (expected && !SameFile(IdentityOfStat(st), *expected)) {
        ::close(in);
        return CopyResult::NotTheFile;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        error = errno;
        why = error == EEXIST ? "a file of that name is already there" : std::strerror(error);
        ::close(in);
        return CopyResult::Failed;
    }
    // The copy keeps the mode of the file it moves.
    bool ok = ::fchmod(out, st.st_mode & 07777) == 0;
    bool readFailed = false;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = JobFileRead(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            readFailed = true;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    if (ok && ::fsync(out) != 0)
        ok = false;
    if (!ok) {
        error = errno ? errno : EIO;
        why = readFailed ? from + " cannot be read: " + std::strerror(error) : std::strerror(error);
        if (sourceUnreadable)
            *sourceUnreadable = readFailed;
    }
    // A file written to while it was copied is not the file taken.
    const bool changed = ok && expected && (::fstat(in, &st) != 0 || !SameFile(IdentityOfStat(st), *expected));
    ::close(out);
    ::close(in);
    if (!ok || changed)
        ::unlink(to.c_str());
    return changed ? CopyResult::NotTheFile : ok ? CopyResult::Made : CopyResult::Failed;
}

namespace {

// Errors of link() that say the two names are on different file systems, or that this file
// system makes no hard links.
bool noHardLink(int error) {
    return error == EXDEV || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK;
}

// Errors of a rename that refuses to replace which say the file system (or the kernel) cannot
// rename so, not that the rename itself failed.
bool noRenameNoReplace(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

NameResult nameOnOneFileSystem(const std::string& from, const std::string& to, std::string& why, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return NameResult::Moved;
    error = errno;
    if (error == EXDEV)
        return NameResult::OtherFileSystem;
    if (error == EEXIST) {
        why = "a file of that name is already there";
        return NameResult::Failed;
    }
    if (!noRenameNoReplace(error)) {
        why = std::strerror(error);
        return NameResult::Failed;
    }
    if (::link(from.c_str(), to.c_str()) == 0)
        return NameResult::Linked;
    error = errno;
    if (error == EEXIST) {
        why = "a file of that name is already there";
        return NameResult::Failed;
    }
    if (noHardLink(error))
        return NameResult::OtherFileSystem;
    why = std::strerror(error);
    return NameResult::Failed;
}

bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why) {
    int error = 0;
    switch (nameOnOneFileSystem(from, to, why, error)) {
    case NameResult::Moved:
        text::syncFolderOf(to);
        text::syncFolderOf(from);
        return true;
    case NameResult::Failed:
        return false;
    case NameResult::Linked:
        break;
    case NameResult::OtherFileSystem:
        if (copyExclusive(from, to, why, error) != CopyResult::Made)
            return false;
        break;
    }
    // The new name is on the disk before the old one goes, so a crash never loses the file.
    text::syncFolderOf(to);
    if (::unlink(from.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(to.c_str());
        return false;
    }
    text::syncFolderOf(from);
    return true;
}
