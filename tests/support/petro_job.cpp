/*
 * Synthesizes a petroleum-like FT transient and its job file. DefaultIons builds three CH2 ladders
 * of protonated ions with Gaussian heights. samples turns each ion into a decaying cosine at A/mz
 * with the chirp model's start phase, sums them and adds a repeatable noise floor and the offset.
 * header adds calibration lines to the shared chirp header, and writePetroTransient passes both to
 * the Quarn writer.
 */
#include "support/petro_job.h"

#include "support/quarn_writer.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace testsupport {

namespace {

constexpr double kC = 12.0, kH = 1.007825032, kO = 15.994914622, kS = 31.97207069, kProton = 1.007276467;

double ion(int c, int dbe, int o, int s) {
    // Hydrogens of a neutral with c carbons and this DBE: c = 20 and DBE 5 give 32; a proton is
    // then added to the neutral mass.
    const int h = 2 * c + 2 - 2 * dbe;
    return c * kC + h * kH + o * kO + s * kS + kProton;
}

void ladder(std::vector<PetroIon>& out, int dbe, int o, int s, double top) {
    for (int c = 10; c < 60; ++c) {
        const double mz = ion(c, dbe, o, s);
        // Carbons 10 to 59 are tried and only ions in 255..595 are kept; heights are a Gaussian
        // about 420 of width 120, so m/z 540 gives x = 1 and top/e.
        if (mz < 255 || mz > 595)
            continue;
        const double x = (mz - 420) / 120;
        out.push_back({mz, top * std::exp(-x * x)});
    }
}

} // namespace

std::vector<PetroIon> PetroTransient::DefaultIons() {
    std::vector<PetroIon> ions;
    ladder(ions, 5, 2, 0, 1.0);  // O2, the most abundant series
    ladder(ions, 7, 0, 0, 0.45); // HC
    ladder(ions, 6, 0, 1, 0.3);  // S1
    return ions;
}

std::vector<std::string> PetroTransient::header() const {
    auto num = [](double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.10g", v);
        return std::string(b);
    };
    std::vector<std::string> h = chirpTransientHeader(lowFreq, highFreq, sweepRate, delay, bandwidth, points);
    h.push_back("Calibration Type: 0");
    h.push_back("Source Coeff0: " + num(calibrationA));
    h.push_back("Source Coeff1: 0");
    h.push_back("Detect Mode: 0");
    h.push_back("Trap Voltage: 1.0");
    return h;
}

std::vector<float> PetroTransient::samples() const {
    constexpr double pi = std::numbers::pi;
    const double dt = 1 / (2 * bandwidth);
    std::vector<double> sum(static_cast<std::size_t>(points), 0.0);
    for (const PetroIon& i : ions) {
        // Frequency from m/z = A / f: with A = 1e8, m/z 400 gives 250 kHz.
        const double f = calibrationA / i.mz;
        // The start phase a linear upward sweep leaves on the line: the chirp phase model.
        const double x = f - highFreq;
        const double phase =
            pi * x * x / (sweepRate * 1e6) - 2 * pi * f * (delay - 1 / bandwidth) + constantDeg * pi / 180;
        // The start phase is applied negated so the real part is cos(2πft − phase); each step
        // multiplies in the decay and rotation of one sample, so no cosine is evaluated per
        // sample.
        std::complex<double> z = std::polar(i.height, -phase);
        const std::complex<double> step = std::polar(std::exp(-dt / decay), 2 * pi * f * dt);
        for (double& v : sum) {
            v += z.real();
            z *= step;
        }
    }
    // A fixed pseudo-random noise floor.
    unsigned state = 12345;
    std::vector<float> out(sum.size());
    for (std::size_t j = 0; j < sum.size(); ++j) {
        state = state * 1664525u + 1013904223u;
        // state >> 8 keeps 24 bits, and dividing by 2^24 maps them into [0, 1), then into [−1, 1);
        // the fixed seed gives the same noise on every call.
        const double r = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2;
        out[j] = static_cast<float>(sum[j] + offset + noise * r);
    }
    return out;
}

std::filesystem::path writePetroTransient(const std::filesystem::path& path, const PetroTransient& t) {
    QuarnFileSpec spec;
    spec.header = t.header();
    const std::vector<float> s = t.samples();
    spec.samples.assign(s.begin(), s.end());
    return writeQuarnFile(path, spec);
}

std::string petroJobParameters(const std::vector<std::string>& extra) {
    // The fixed job lines come first, then each extra line, each ended by a newline.
    std::string text = "Analysis Mode=1\nZero Fills=1\nApodization=1\nIonization Mode=0\nRecal O2=1\n"
                       "Calibration Type=0\nAuto Calibration=10\n";
    for (const std::string& l : extra)
        text += l + "\n";
    return text;
}

} // namespace testsupport
