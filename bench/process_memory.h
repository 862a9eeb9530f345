// The memory of this process as the kernel reports it, for the benchmark programs.
#pragma once

#include <cstring>
#include <fstream>
#include <string>

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MiB. The high-water mark belongs to this
// program's own address space, unlike getrusage's, which keeps the peak of the process that
// started it across the exec.
inline double statusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::strlen(key))) / 1024.0; // kB
    return 0;
}
