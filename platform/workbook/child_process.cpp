#include "platform/workbook/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORIX_CHILD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VANTORIX_CHILD_ASAN 1
#endif

namespace workbook {

namespace {

// The program's address space now, from /proc; 0 when it cannot be told.
std::size_t addressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

[[noreturn]] void childMain(int fd, const std::function<int(int)>& work, std::size_t addressLimit,
                            int timeoutMs) {
    // Default handling: the program's own handlers (or a debugger's) must not run in here.
    std::signal(SIGPIPE, SIG_DFL);
#ifndef VANTORIX_CHILD_ASAN
    if (addressLimit > 0) {
        const rlimit as{addressLimit, addressLimit};
        setrlimit(RLIMIT_AS, &as);
    }
#else
    (void)addressLimit;
#endif
    // A second guard on time, should the parent go away.
    const auto cpuSeconds = static_cast<rlim_t>(timeoutMs / 1000 + 5);
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    int status = 0;
    try {
        status = work(fd);
    } catch (const std::bad_alloc&) {
        status = 120;
    } catch (...) {
        status = 121;
    }
    _exit(status);
}

void killAndReap(pid_t pid, int& waitStatus) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

ChildRun RunInChild(const std::function<int(int fd)>& work, const ChildLimits& limits) {
    ChildRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return run;
    const std::size_t addressLimit = limits.memoryBytes > 0 ? addressSpace() + limits.memoryBytes : 0;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return run;
    }
    if (pid == 0) {
        close(fds[0]);
        childMain(fds[1], work, addressLimit, limits.timeoutMs);
    }
    close(fds[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    int waitStatus = 0;
    bool killed = false;
    char buffer[1 << 16];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            run.end = ChildRun::End::TimedOut;
            killed = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the deadline is checked above
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // the child closed the pipe: it has ended or is ending
        if (run.output.size() + static_cast<std::size_t>(n) > limits.outputBytes) {
            run.end = ChildRun::End::TooMuchOutput;
            killed = true;
            break;
        }
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (killed) {
        killAndReap(pid, waitStatus);
        return run;
    }
    // The pipe closed; the child ends at once unless it closed the pipe and went on.
    for (;;) {
        const pid_t r = waitpid(pid, &waitStatus, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR) {
            run.end = ChildRun::End::NotStarted;
            return run;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            killAndReap(pid, waitStatus);
            run.end = ChildRun::End::TimedOut;
            return run;
        }
        usleep(1000);
    }
    if (WIFSIGNALED(waitStatus)) {
        run.end = ChildRun::End::Signalled;
        run.signal = WTERMSIG(waitStatus);
    } else {
        run.end = ChildRun::End::Exited;
        run.exitCode = WEXITSTATUS(waitStatus);
    }
    return run;
}

} // namespace workbook
