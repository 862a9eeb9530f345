// Work done in a child process of our own (forked, not a new program) whose fault cannot end the
// program: the child writes its result into a pipe, and a crash, a hang past the time limit or
// an allocation past the memory limit ends only the child. For libraries that read files the
// program does not trust.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace workbook {

struct ChildLimits {
    int timeoutMs = 15000;
    // Address space the child may add to what it has from the program (not applied in builds
    // with AddressSanitizer, whose shadow memory an address-space limit would break).
    std::size_t memoryBytes = std::size_t(2) << 30;
    std::size_t outputBytes = std::size_t(1) << 30; // the most the parent takes from the pipe
};

struct ChildRun {
    enum class End {
        Exited,        // ended by itself; exitCode holds its status
        Signalled,     // ended by a signal it raised (a crash); signal holds it
        TimedOut,      // killed at the time limit
        TooMuchOutput, // killed when its output passed outputBytes
        NotStarted,    // no child could be made
    };
    End end = End::NotStarted;
    int exitCode = -1;
    int signal = 0;
    std::string output; // what it wrote into the pipe
};

// Runs `work` in a child; it writes its result to the file descriptor it gets and returns the
// child's exit status. An exception out of `work` ends the child with status 120 (std::bad_alloc)
// or 121 (any other). The child never returns into the caller's code: it ends with _exit.
ChildRun RunInChild(const std::function<int(int fd)>& work, const ChildLimits& limits);

// Writes all of `bytes` to `fd`; false when the pipe is gone.
bool WriteAll(int fd, const char* bytes, std::size_t size);

} // namespace workbook
