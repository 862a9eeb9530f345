/*
 * Takes a job's two files for a run. Each name is opened without following a link or blocking on a
 * FIFO, checked to be a regular file, and compared with the size and times an earlier look
 * recorded. TakeJobFiles opens the data file, then the parameter file, and reads the parameter
 * text. Only the data descriptor stays open while the job runs, held in a shared HeldDescriptor.
 * Any refusal leaves both files in place and carries no parameter text. NotTheTakenFile later
 * opens a name the same way and compares its identity with the one recorded when the job was
 * taken.
 */
#include "analysis/batch/jobs/taken_job_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the regular file at `path` for reading; -1 with `why` (a phrase following the name)
// when something else stands there. Neither a link nor a FIFO's writer is waited for.
int openRegular(const std::string& path, struct stat& st, std::string& why) {
    // O_NONBLOCK keeps open from waiting for a FIFO writer, and O_NOFOLLOW makes a final symbolic
    // link fail rather than be followed, so the lstat below can say what stands there.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // errno is saved first because lstat may overwrite it before the message is built.
        const int error = errno;
        if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            why = NotARegularFile(st.st_mode);
        else
            why = error == ENOENT ? " is gone" : std::string(" cannot be opened: ") + std::strerror(error);
        return -1;
    }
    // A name that opens read-only can still be a directory or device, so the descriptor's own type
    // is checked; st then describes this open file rather than whatever the name points to later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = NotARegularFile(st.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::int64_t nanoseconds(const struct timespec& t) {
    // Example: 3 s and 250 ns give 3000000250.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool asSeen(const struct stat& st, std::uint64_t size, std::int64_t modified, std::int64_t changed) {
    return static_cast<std::uint64_t>(st.st_size) == size && nanoseconds(st.st_mtim) == modified &&
           (changed < 0 || nanoseconds(st.st_ctim) == changed);
}

bool readAll(int fd, std::string& out) {
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; any other error returns false with errno left
        // for the caller's message.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

TakenJobFiles TakeJobFiles(const std::string& inputBase, const HeldJob* seen) {
    TakenJobFiles job;
    job.inputs.base = inputBase;
    const std::string folder = std::filesystem::path(inputBase).parent_path().string();
    auto refuse = [&](const std::string& path, const std::string& why) {
        job.refusal = path + why + "; the job is not taken, and its files stay in " + folder + ".";
    };
    struct stat data {}, param{};
    std::string why;
    const int dataFd = openRegular(job.dataPath(), data, why);
    if (dataFd < 0) {
        refuse(job.dataPath(), why);
        return job;
    }
    const int paramFd = openRegular(job.paramPath(), param, why);
    if (paramFd < 0) {
        ::close(dataFd);
        refuse(job.paramPath(), why);
        return job;
    }
    // The checks run in order (data identity, parameter identity, then the read), so only the
    // first failure is reported and a refused job is never read.
    if (seen && !asSeen(data, seen->dataSize, seen->dataTime, seen->dataChanged))
        refuse(job.dataPath(), " changed since it was seen");
    else if (seen && !asSeen(param, seen->paramSize, seen->paramTime, seen->paramChanged))
        refuse(job.paramPath(), " changed since it was seen");
    else if (!readAll(paramFd, job.parameterText))
        refuse(job.paramPath(), std::string(" cannot be read: ") + std::strerror(errno));
    ::close(paramFd);
    // Once taken, ownership of dataFd passes to the shared holder and it must not be closed here;
    // a refused job closes it now.
    if (job.taken())
        job.inputs.dataFile = std::make_shared<const HeldDescriptor>(dataFd);
    else
        ::close(dataFd);
    if (job.taken()) {
        job.inputs.data = IdentityOfStat(data);
        job.inputs.param = IdentityOfStat(param);
        job.inputs.dataChanged = ChangeTimeOfStat(data);
        job.inputs.paramChanged = ChangeTimeOfStat(param);
    } else {
        // A read that failed part-way leaves bytes behind; clearing them keeps a refused job's
        // text empty.
        job.parameterText.clear();
    }
    return job;
}

std::string NotTheTakenFile(const std::string& path, const FileIdentity& taken) {
    struct stat st {};
    std::string why;
    const int fd = openRegular(path, st, why);
    if (fd < 0)
        return why;
    ::close(fd);
    return SameFile(IdentityOfStat(st), taken) ? std::string() : " changed since the job took it";
}
