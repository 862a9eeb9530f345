// Synthetic chirp-excited transients: damped cosines whose start phases are those a linear
// sweep leaves (the quadratic model with a known constant), and the Quarn data file that
// carries them with their acquisition script.
#pragma once

#include "analysis/data/slot_table.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ChirpExperiment {
    double bandwidth = 100000;                         // Hz (sampling at twice this)
    int points = 1 << 16;                              // transient length
    double low_freq = 10000;                           // script "lowfreq:" (initial frequency), Hz
    double high_freq = 50000;                          // script "highfreq:" (final frequency), Hz
    double sweep_rate = 100;                           // script "sweeprate:", Hz/us (positive as stored)
    double delay = 1e-4;                               // s between the end of the sweep and detection
    double constant_deg = 37;                          // injected zero-order constant, degrees
    bool downward = false;                             // the sweep runs from high_freq down to low_freq
    bool extra_point = true;                           // the model's 1 / bandwidth delay-F time
    double decay = 0;                                  // time constant of the lines, s; 0 undecayed
    std::vector<double> lines = {20000, 30000, 40000}; // Hz
    double amplitude = 1;
    std::vector<double> amplitudes; // per line, times `amplitude`; empty: all 1
    double noise = 0;               // standard deviation of white Gaussian noise added
    std::uint64_t noise_seed = 20261215; // of the noise's generator
    bool quantised = false;         // samples rounded to whole numbers, as a digitiser gives them

    double initial() const { return downward ? high_freq : low_freq; }
    double final_() const { return downward ? low_freq : high_freq; }
    // The model phase (without the constant) at f.
    double modelPhase(double f) const;
    std::vector<float> samples() const;
    // Experiment-script lines and data parameters of the file.
    std::vector<std::string> header() const;
};

// Writes the experiment as a Quarn data file v3.0 (float32 samples); returns its path.
std::filesystem::path writeChirpFile(const std::filesystem::path& path, const ChirpExperiment& x);

// Writes the experiment's file at `path` and opens it into `slot`, as File > Open does (the slot
// in use, the record naming its file); returns the reader's status, 0 when it was read.
int openChirpInSlot(const std::filesystem::path& path, const ChirpExperiment& x, SpectrumSlot& slot);

// Full width at half height of the line nearest `centre` in values (by linear interpolation of
// the two half-height crossings), in points; 0 when no crossing is found.
double HalfHeightWidth(const std::vector<float>& values, std::size_t centre);

} // namespace testsupport
