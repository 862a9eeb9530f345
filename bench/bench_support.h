// Helpers shared by the benchmark programs: medians of paired timings, the headless
// application and the output of a program run beside the benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace bench_support {

// Minor page faults of this process so far.
inline long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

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

// Each iteration calls prepare(), then times first() and second() in turn, so that the load of
// the machine affects both alike; reports the medians of both times (in ms, as `firstName` and
// `secondName`) and of their ratio, and the median page faults of each.
template <class Prepare, class First, class Second>
void pairedRatio(benchmark::State& state, Prepare&& prepare, First&& first, Second&& second,
                 const char* firstName, const char* secondName) {
    using clock = std::chrono::steady_clock;
    std::vector<double> a, b, ratio, faultsA, faultsB;
    for (auto _ : state) {
        prepare();
        const long f0 = minorFaults();
        const auto t0 = clock::now();
        first();
        const auto t1 = clock::now();
        const long f1 = minorFaults();
        second();
        const auto t2 = clock::now();
        const long f2 = minorFaults();
        a.push_back(seconds(t1 - t0));
        b.push_back(seconds(t2 - t1));
        faultsA.push_back(static_cast<double>(f1 - f0));
        faultsB.push_back(static_cast<double>(f2 - f1));
        ratio.push_back(a.back() / b.back());
        state.SetIterationTime(seconds(t2 - t0));
    }
    state.counters[firstName] = 1e3 * median(a);
    state.counters[secondName] = 1e3 * median(b);
    // Pages the system faulted in for each (fresh memory, each costing tens of microseconds).
    state.counters[std::string(firstName) + "_faults"] = median(faultsA);
    state.counters[std::string(secondName) + "_faults"] = median(faultsB);
    state.counters["ratio"] = median(ratio);
    if (!ratio.empty()) {
        state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
        state.counters["ratio_max"] = *std::max_element(ratio.begin(), ratio.end());
    }
}

// The benchmarks' one headless application, made on first use and kept for the whole program:
// the benchmarks of several files share it, and it is never destroyed, since taking it down at
// exit after Qt's own thread storage has gone crashes.
void ensureApplication();

// Runs `argv` (no shell) and returns what it wrote on standard output; empty when it could not
// be run or failed.
std::string capturedOutput(const std::vector<std::string>& argv);

} // namespace bench_support
