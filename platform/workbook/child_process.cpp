/*
 * Runs a program in its own process and streams its standard output to a callback. `start` spawns
 * it with the write end of a close-on-exec pipe as its output. `RunChildProgram` may set a
 * processor-time limit, then reads the pipe against a steady-clock deadline until end of file, too
 * much output, a refused piece or the deadline. Every path that kills the program reaps it through
 * `killAndReap`. After end of file it waits without blocking until the program exits or the
 * deadline passes, then sorts the wait status into a `ChildRun`.
 */
#include "platform/workbook/child_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace workbook {

namespace {

// Sends SIGKILL, then retries waitpid on EINTR so no zombie is left and `waitStatus` holds the
// final status.
void killAndReap(pid_t pid, int& waitStatus) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
    }
}

// Starts the program with standard input `input` (or /dev/null) and standard output `output`,
// and no other file of ours; its pid, or -1.
pid_t start(const std::string& program, const std::vector<std::string>& arguments, int input, int output) {
    // The argv entries point into `program` and `arguments`, which must outlive posix_spawn; the
    // trailing nullptr ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Both pipe ends carry O_CLOEXEC, so the originals close at exec while this dup2 copy stays
    // open as standard output.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // On glibc 2.34 or later, every descriptor above standard error is closed in the new program.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    // The program starts with every signal at its default and none blocked, whatever this
    // thread has set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // Rewinds `input` so the program reads from the start even if the caller has read it; the
    // duplicate shares this file offset.
    if (input >= 0)
        lseek(input, 0, SEEK_SET);
    pid_t pid = -1;
    const int status = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno, so only zero means a started
    // program.
    return status == 0 ? pid : -1;
}

} // namespace

// Retries partial writes and EINTR; a zero return or any other error ends with false.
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

ChildRun RunChildProgram(const std::string& program, const std::vector<std::string>& arguments, int input,
                         const ChildLimits& limits, const std::function<bool(std::string_view)>& take) {
    ChildRun run;
    if (program.empty())
        return run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = start(program, arguments, input, fds[1]);
    // Closing our copy of the write end is what lets read return 0 once the program closes its
    // output; otherwise the loop would wait for the deadline.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    // Past the soft limit the program gets SIGXCPU, a second later SIGKILL.
    if (limits.cpuSeconds > 0) {
        // Soft limit cpuSeconds and hard limit one more: with 15, SIGXCPU comes at 15 s and
        // SIGKILL at 16 s.
        const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds), static_cast<rlim_t>(limits.cpuSeconds) + 1};
        // If the limit cannot be set, the program is killed rather than left to run without it.
        if (prlimit(pid, RLIMIT_CPU, &cpu, nullptr) != 0) {
            int ignored = 0;
            killAndReap(pid, ignored);
            close(fds[0]);
            return run;
        }
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    int waitStatus = 0;
    bool killed = false;
    std::size_t taken = 0;
    // A 64 KiB buffer reused by every call on this thread, so the view passed to `take` is valid
    // only during that call.
    static thread_local char buffer[1 << 16];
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
            break; // the program closed its output: it has ended or is ending
        taken += static_cast<std::size_t>(n);
        // Checked before `take`, so the piece that passes the limit is never handed over: with
        // outputBytes 100, taken 90 and a read of 20, 110 > 100 ends the run.
        if (taken > limits.outputBytes) {
            run.end = ChildRun::End::TooMuchOutput;
            killed = true;
            break;
        }
        if (!take(std::string_view(buffer, static_cast<std::size_t>(n)))) {
            run.end = ChildRun::End::Refused;
            killed = true;
            break;
        }
    }
    close(fds[0]);
    if (killed) {
        killAndReap(pid, waitStatus);
        return run;
    }
    // The output closed; the program ends at once unless it closed it and went on.
    rusage usage{};
    for (;;) {
        // WNOHANG with a 1 ms sleep keeps the deadline in force, and `usage` collects the
        // program's processor time.
        const pid_t r = wait4(pid, &waitStatus, WNOHANG, &usage);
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
    const double cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    // SIGKILL counts as over processor time only when the measured time reached the limit, which
    // is the hard limit's kill; any other signal is reported as Signalled.
    if (WIFSIGNALED(waitStatus) && limits.cpuSeconds > 0 &&
        (WTERMSIG(waitStatus) == SIGXCPU || (WTERMSIG(waitStatus) == SIGKILL && cpuSeconds >= limits.cpuSeconds))) {
        run.end = ChildRun::End::OverCpuTime;
        run.signal = WTERMSIG(waitStatus);
    } else if (WIFSIGNALED(waitStatus)) {
        run.end = ChildRun::End::Signalled;
        run.signal = WTERMSIG(waitStatus);
    } else {
        run.end = ChildRun::End::Exited;
        run.exitCode = WEXITSTATUS(waitStatus);
    }
    return run;
}

} // namespace workbook
