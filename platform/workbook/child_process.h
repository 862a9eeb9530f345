// Work done in a program of our own, started afresh (posix_spawn: a new process image, never a
// bare fork of this threaded program, whose locks a fork would copy held), whose fault cannot end
// the program: a crash, a hang past the time limit or an allocation past the memory limit ends
// only that program. For libraries that read files the program does not trust.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

struct ChildLimits {
    // Processor time the program may spend: the verdict on work too large, the same however
    // busy the machine is.
    int cpuSeconds = 15;
    // Time the program may take, well above its processor time, for a program that stops
    // without spending any; on a busy machine the processor time may take several times as long.
    int timeoutMs = 60000;
    // Address space the reading program may take (not applied in builds with AddressSanitizer,
    // whose shadow memory an address-space limit would break).
    std::size_t memoryBytes = std::size_t(2) << 30;
    std::size_t outputBytes = std::size_t(1) << 30; // the most taken from its output
};

struct ChildRun {
    enum class End {
        Exited,        // ended by itself; exitCode holds its status
        Signalled,     // ended by a signal (a crash); signal holds it
        TimedOut,      // killed at the time limit
        OverCpuTime,   // ended at its limit of processor time
        TooMuchOutput, // killed when its output passed outputBytes
        Refused,       // killed when the taker refused a piece of its output
        NotStarted,    // the program could not be started
    };
    End end = End::NotStarted;
    int exitCode = -1;
    int signal = 0;
};

// Runs `program` with `arguments`, its standard input the open file `input` (read from its
// start; -1 for none) and its standard output handed to `take` piece by piece as it arrives;
// `take` returns false to end the program. The program is ended past its processor time and
// killed at the time limit.
ChildRun RunChildProgram(const std::string& program, const std::vector<std::string>& arguments, int input,
                         const ChildLimits& limits, const std::function<bool(std::string_view)>& take);

// Writes all of `bytes` to `fd`; false when the pipe is gone.
bool WriteAll(int fd, const char* bytes, std::size_t size);

} // namespace workbook
