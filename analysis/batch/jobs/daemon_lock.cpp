#include "analysis/batch/jobs/daemon_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

// The errors of flock() that say the folder cannot be locked at all, as opposed to "held".
bool meansNoLocking(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == ENOSYS;
}

int lockNow(int fd, int how) {
    int rc;
    do
        rc = ::flock(fd, how | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// The lock file inside the folder opened on `dirFd`, made when missing; -1 when it cannot be
// had (a read-only folder, something other than a regular file at its name).
int openLockFile(int dirFd, bool create) {
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0);
    int fd = ::openat(dirFd, kFolderLockFile, flags, 0644);
    if (fd < 0) // another user's lock file, or a folder this user may not write in
        fd = ::openat(dirFd, kFolderLockFile, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The process named in the lock file (written by its holder), or 0.
int pidInLockFile(const std::string& folder) {
    std::ifstream in(folder + "/" + kFolderLockFile);
    int pid = 0;
    if (!(in >> pid) || pid <= 0)
        return 0;
    return pid;
}

struct ListedLock {
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    int pid = 0;
};

// "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10954249 0 EOF"; a waiting lock is listed with "->".
std::vector<ListedLock> listedFlocks() {
    std::vector<ListedLock> all;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, file;
        ListedLock l;
        if (!(in >> number >> kind) || kind != "FLOCK")
            continue;
        if (!(in >> mode >> access >> l.pid >> file))
            continue;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &l.major, &l.minor, &l.inode) == 3)
            all.push_back(l);
    }
    return all;
}

// The holder of the lock on the file at `path`: the kernel lists it by the device of the file
// system, which is not always the device stat() gives (btrfs gives each subvolume its own), and
// by the process as the reader's process namespace sees it (0 for one it cannot see). A lock
// on the same inode whose process the lock file names is the holder too.
int holderOf(const std::string& path, int named) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    for (const ListedLock& l : listedFlocks()) {
        if (l.inode != st.st_ino || l.pid <= 0)
            continue;
        if ((l.major == major(st.st_dev) && l.minor == minor(st.st_dev)) || (named > 0 && l.pid == named))
            return l.pid;
    }
    return 0;
}

bool sameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    // Closing the last descriptors drops the locks. The lock file stays: removing it would
    // let a daemon waiting to lock it hold a file that is no longer at its name.
    if (fileFd_ >= 0)
        ::close(fileFd_);
    if (dirFd_ >= 0)
        ::close(dirFd_);
    fileFd_ = dirFd_ = -1;
    folder_.clear();
}

bool FolderLock::isFolder(const std::string& path) const {
    struct stat now {}, mine {};
    return dirFd_ >= 0 && ::stat(path.c_str(), &now) == 0 && ::fstat(dirFd_, &mine) == 0 && sameInode(now, mine);
}

bool FolderLock::stillThere() const {
    if (!isFolder(folder_))
        return false;
    if (fileFd_ < 0)
        return true;
    struct stat now {}, mine {};
    const std::string file = folder_ + "/" + kFolderLockFile;
    return ::lstat(file.c_str(), &now) == 0 && ::fstat(fileFd_, &mine) == 0 && sameInode(now, mine);
}

FolderLockResult FolderLock::take(const std::string& folder) {
    if (dirFd_ >= 0 && folder == folder_ && stillThere())
        return {true, false, false, 0, {}};
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        FolderLockResult r;
        r.noLocking = true;
        r.why = std::strerror(errno);
        return r;
    }
    const int fileFd = openLockFile(dirFd, true);
    auto refuse = [&](int error) {
        if (fileFd >= 0)
            ::close(fileFd);
        ::close(dirFd);
        FolderLockResult r;
        if (error == EWOULDBLOCK) {
            r.other = true;
            r.holder = FolderLockHolder(folder);
            r.why = "another daemon holds it";
        } else {
            r.noLocking = meansNoLocking(error);
            r.why = std::strerror(error);
        }
        return r;
    };
    // The lock file first: daemons reaching the folder through another mount meet there. The
    // folder itself too, as an earlier daemon that knew no lock file holds it.
    if (fileFd >= 0)
        if (const int error = lockNow(fileFd, LOCK_EX); error != 0)
            return refuse(error);
    if (const int error = lockNow(dirFd, LOCK_EX); error != 0)
        return refuse(error);
    release();
    dirFd_ = dirFd;
    fileFd_ = fileFd;
    folder_ = folder;
    if (fileFd_ >= 0) {
        // The holder's process, for a second daemon to name where the kernel's list does not.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fileFd_, 0) == 0 && ::pwrite(fileFd_, pid.data(), pid.size(), 0) < 0) {
            // Only a name for the message of a second daemon: the lock holds without it.
        }
    }
    return {true, false, false, 0, {}};
}

int FolderLockHolder(const std::string& folder) {
    const int named = pidInLockFile(folder);
    if (const int pid = holderOf(folder + "/" + kFolderLockFile, named); pid > 0)
        return pid;
    return holderOf(folder, named);
}

bool FolderHeldByAnother(const std::string& folder, int* holder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    const int fileFd = openLockFile(dirFd, false);
    ::close(dirFd);
    if (fileFd < 0)
        return false;
    // A shared lock taken and let go at once: it fails only while a daemon holds the folder.
    const bool held = lockNow(fileFd, LOCK_SH) == EWOULDBLOCK;
    ::close(fileFd);
    if (held && holder)
        *holder = FolderLockHolder(folder);
    return held;
}

std::string SharedFileSystemOf(const std::string& folder) {
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0)
        return {};
    switch (static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) {
    case 0x65735546ul: // FUSE (sshfs, rclone, bindfs, ...)
        return "FUSE";
    case 0x6969ul:       // NFS
    case 0x517Bul:       // SMB
    case 0xFF534D42ul:   // CIFS
    case 0xFE534D42ul:   // SMB2
    case 0x00C36400ul:   // Ceph
    case 0x5346414Ful:   // AFS
    case 0x6B414653ul:   // kAFS
    case 0x73757245ul:   // Coda
    case 0x564Cul:       // NCP
    case 0x01021997ul:   // 9P
    case 0x01161970ul:   // GFS2
    case 0x7461636Ful:   // OCFS2
    case 0x0BD00BD0ul:   // Lustre
    case 0x47504653ul:   // GPFS
        return "network";
    default:
        return {};
    }
}
