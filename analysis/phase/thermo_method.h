// The excitation settings of a Thermo instrument-method text: the detection delay, the high and
// low waveform frequencies and the excitation length, turned into the seeker's ranges.
#pragma once

#include "analysis/data/read_report.h"

#include <optional>
#include <string>

struct ThermoPhaseSettings {
    std::optional<double> lower_delay, upper_delay; // "FTDDelay = " -+ 0.001
    std::optional<double> initial_freq;             // "FTWFHIF = "
    std::optional<double> final_freq;               // "FTWFLOF = "
    std::optional<double> short_time, long_time;    // "ftexwflength[ftcmodemsr] = " -+ 0.001
};

// Reads the method text: a line of at most 3 characters is joined to the line before it; the
// first key found on a line gives its value (the last line of a key wins). A key whose value
// cannot be read is reported with its line number and nothing is returned (nullopt), so that
// no control is filled from a half-read file; likewise when the file cannot be opened.
std::optional<ThermoPhaseSettings> ReadThermoPhaseSettings(const std::string& path, ReadReport& report);
