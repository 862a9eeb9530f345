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
#include <unistd.h>

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor drops the lock
    fd_ = -1;
    folder_.clear();
}

FolderLockResult FolderLock::take(const std::string& folder) {
    if (fd_ >= 0 && folder == folder_)
        return {true, 0, {}};
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return {false, 0, std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return {false, FolderLockHolder(folder), "another daemon holds it"};
        return {false, 0, std::strerror(error)};
    }
    release();
    fd_ = fd;
    folder_ = folder;
    return {true, 0, {}};
}

int FolderLockHolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return 0;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10954249 0 EOF"; a waiting lock is listed with "->".
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, file;
        int pid = 0;
        if (!(in >> number >> kind))
            continue;
        if (kind == "->")
            continue;
        if (!(in >> mode >> access >> pid >> file))
            continue;
        if (kind == "FLOCK" && file == device)
            return pid;
    }
    return 0;
}
