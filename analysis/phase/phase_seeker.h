// The phase seeker: over a grid of sweep rates x delays, the chirp model's phase over a point
// window (with the initial constant), with a search of the zero-order constant added on top at
// each grid point (or none), and
// the combination whose absorption scores highest (sum of a^2 over a > fit x M).
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

struct SeekSettings {
    double lower_sweep = 0, upper_sweep = 0; // Hz/us
    int sweep_pts = 1;
    double lower_delay = 0, upper_delay = 0; // s
    int delay_pts = 1;
    long long centre = 0, lower = 0, upper = 0; // window [centre - lower, centre + upper)
    double fit = 0.05;
    double initial_frequency = 0, final_frequency = 0; // Hz
    int init_c = 0;        // initial constant, degrees (the model adds it in radians)
    bool iterate_c = true; // search the constant at each grid point
};

struct SeekOptimum {
    double sweep = 0, delay = 0; // Hz/us, s
    double constant = 0;         // rad
    int constant_deg = 0;
    double score = -1;
    int grid_points = 0;
    bool stopped = false;
};

struct SeekGridPoint {
    double sweep = 0, delay = 0, score = 0;
    int done = 0;
    bool improved = false;
};

// Checks the window against count and the counts against their minimum; empty on success, else
// the reason.
const char* SeekSettingsError(const SeekSettings& s, std::size_t count);

// The search on the phased spectrum (count points, hzppt Hz a point). `stop` is read after every
// grid point; `observer` sees each grid point as it ends. Settings must pass SeekSettingsError.
SeekOptimum RunPhaseSeek(const float* re, const float* im, std::size_t count, double hzppt,
                         const SeekSettings& s, const std::atomic<int>* stop = nullptr,
                         const std::function<void(const SeekGridPoint&)>& observer = {});

// The absorption over the window at one combination (for "Display Optimum").
std::vector<float> SeekAbsorption(const float* re, const float* im, std::size_t count, double hzppt,
                                  const SeekSettings& s, double sweep, double delay, double constant);
