// Synthetic unattended petroleum jobs for tests and benchmarks: a chirp-excited transient of
// CH2 series ([M+H]+ ions of three classes between m/z 250 and 600) written as a Quarn data
// file, with its job parameter file beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct PetroIon {
    double mz;
    double height;
};

struct PetroTransient {
    int points = 1 << 19;
    double bandwidth = 1000000; // Hz; sampling at twice this
    double calibrationA = 1e8;  // m/z = A / f
    double lowFreq = 150000;    // chirp sweep, Hz
    double highFreq = 420000;
    double sweepRate = 100; // Hz/us
    double delay = 1e-4;    // s from the sweep's end to detection
    double decay = 0.5;     // s
    double noise = 0.002;   // relative to the tallest line
    double constantDeg = 0; // zero-order phase error on top of the chirp's phase
    double offset = 0;      // DC offset of the samples
    // The ions: by default an O2 series of DBE 5 (the most abundant), an HC series of DBE 7 and
    // an S1 series of DBE 6, each a CH2 ladder inside m/z 250 to 600.
    std::vector<PetroIon> ions = DefaultIons();

    static std::vector<PetroIon> DefaultIons();
    std::vector<std::string> header() const;
    std::vector<float> samples() const;
};

// Writes the transient as a Quarn data file.
std::filesystem::path writePetroTransient(const std::filesystem::path& path, const PetroTransient& t);

// The job parameter text of the test jobs: magnitude mode, the search range 250..600 and the
// given lines after it.
std::string petroJobParameters(const std::vector<std::string>& extra = {});

} // namespace testsupport
