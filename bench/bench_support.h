// Helpers shared by the benchmark programs: medians of paired timings and the output of a
// program run beside the benchmark.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench_support {

inline double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// Runs `argv` (no shell) and returns what it wrote on standard output; empty when it could not
// be run or failed.
std::string capturedOutput(const std::vector<std::string>& argv);

} // namespace bench_support
