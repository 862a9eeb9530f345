#pragma once
// Starting other programs with an argument list (posix_spawn; Qt-free). No shell is involved: the arguments
// reach the program exactly as given, whatever characters they hold.
#include <atomic>
#include <string>
#include <vector>

namespace launch {

// Starts `program` without waiting for it. True when it started.
bool startDetached(const std::string& program, const std::vector<std::string>& arguments);

struct RunResult {
    bool started = false;  // the program could be started
    bool finished = false; // it ended within the time-out (it is killed otherwise)
    int exitCode = -1;     // its exit status when it ended normally, else -1
};

// Runs `program` and waits up to timeoutMs for it to end.
RunResult runAndWait(const std::string& program, const std::vector<std::string>& arguments, int timeoutMs);

struct CapturedRun : RunResult {
    std::string output; // what it wrote on its standard output
};

// Runs `program` with its standard output read into `output`, waiting up to timeoutMs for it to
// end (it is killed otherwise). Raising `abandon` from another thread kills it at once (within
// about 20 ms) and the run counts as not finished.
CapturedRun runAndCapture(const std::string& program, const std::vector<std::string>& arguments,
                          int timeoutMs, const std::atomic<bool>* abandon = nullptr);

} // namespace launch
