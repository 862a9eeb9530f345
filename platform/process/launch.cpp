#include "platform/process/launch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace launch {
namespace {

// argv for posix_spawn: the program's own name first, the arguments as given, a null last.
std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the program directly (never through a shell); the child's pid, or -1. With `actions`,
// they set up the child's files first.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv = argumentVector(program, arguments);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

// Waits for the child, retrying when a signal interrupts the wait; the raw status or -1.
int reap(pid_t pid, int options, bool& ended) {
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, options);
    } while (r < 0 && errno == EINTR);
    ended = r == pid;
    return status;
}

// Waits for the started child until the deadline or until `abandon` is raised, killing it
// then; `whileRunning(pauseMs)` is called between polls and may wait up to that long itself.
template <class WhileRunning>
void finish(pid_t pid, std::chrono::steady_clock::time_point deadline, RunResult& result,
            WhileRunning&& whileRunning, const std::atomic<bool>* abandon = nullptr) {
    result.started = true;
    bool ended = false;
    int status = 0;
    for (auto pause = std::chrono::microseconds(200);;) {
        status = reap(pid, WNOHANG, ended);
        if (ended || std::chrono::steady_clock::now() >= deadline || (abandon && abandon->load()))
            break;
        whileRunning(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        reap(pid, 0, ended);
        return;
    }
    result.finished = true;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
}

std::chrono::steady_clock::time_point deadlineIn(int timeoutMs) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace

bool startDetached(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty())
        return false;
    // An intermediate child starts the program and ends at once, so the program is adopted by
    // init and never stays behind as a zombie of ours; its exit status says whether it started.
    const pid_t middle = fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        setsid();
        _exit(spawn(program, arguments) > 0 ? 0 : 1);
    }
    bool ended = false;
    const int status = reap(middle, 0, ended);
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

RunResult runAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs) {
    RunResult result;
    if (program.empty())
        return result;
    const auto deadline = deadlineIn(timeoutMs);
    const pid_t pid = spawn(program, arguments);
    if (pid < 0)
        return result;
    finish(pid, deadline, result,
           [](std::chrono::microseconds pause) { std::this_thread::sleep_for(pause); });
    return result;
}

CapturedRun runAndCapture(const std::string& program, const std::vector<std::string>& arguments,
                          int timeoutMs, const std::atomic<bool>* abandon) {
    CapturedRun result;
    if (program.empty())
        return result;
    const auto deadline = deadlineIn(timeoutMs);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const pid_t pid = spawn(program, arguments, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return result;
    }
    // The output is drained while the program runs, so that it never blocks on a full pipe.
    bool open = true;
    auto drain = [&](int waitMs) {
        if (!open)
            return;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, waitMs) > 0) {
            char buf[4096];
            const ssize_t got = read(fds[0], buf, sizeof buf);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                open = false;
                return;
            }
            result.output.append(buf, static_cast<std::size_t>(got));
            waitMs = 0;
        }
    };
    finish(
        pid, deadline, result,
        [&](std::chrono::microseconds pause) {
            if (open)
                drain(static_cast<int>(std::max<long>(1, pause.count() / 1000)));
            else
                std::this_thread::sleep_for(pause);
        },
        abandon);
    if (result.finished)
        drain(0); // what was left in the pipe when it ended
    close(fds[0]);
    return result;
}

} // namespace launch
