#include "platform/process/launch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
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

// Starts the program directly (never through a shell); the child's pid, or -1.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv = argumentVector(program, arguments);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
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
    const pid_t pid = spawn(program, arguments);
    if (pid < 0)
        return result;
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    int status = 0;
    for (auto pause = std::chrono::microseconds(200);;) {
        status = reap(pid, WNOHANG, ended);
        if (ended || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        reap(pid, 0, ended);
        return result;
    }
    result.finished = true;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace launch
