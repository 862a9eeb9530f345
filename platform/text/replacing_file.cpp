#include "platform/text/replacing_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// A write past the process's file-size limit raises SIGXFSZ, which ends the program by
// default; ignored, the write fails with EFBIG and the save is reported like a full disk.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

std::atomic<unsigned> serial{0};

} // namespace

namespace text {

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
    ignoreFileSizeSignal();
    // The temporary name is made from the whole target path, so it lands in the same folder and
    // the final rename never crosses file systems. The mode is left to the umask, as for any
    // new file.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = target_ + ".part" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        temporary_.clear();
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
    // close() reports delayed write errors (network and quota file systems).
    if (::close(fd) != 0 || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace text
