/*
 * Writes and measures synthetic chirp transients. ChirpExperiment gives each line a start phase
 * from modelPhase, builds the time samples, and describes the sweep in a header. writeChirpFile
 * saves the header and samples through writeQuarnFile, and openChirpInSlot reads that file back
 * into a SpectrumSlot. HalfHeightWidth measures a peak's width at half height in points, with
 * linear interpolation.
 */
#include "support/chirp_transient.h"

#include "analysis/data/quarn_reader.h"
#include "support/quarn_writer.h"

#include <cmath>
#include <numbers>
#include <random>

namespace testsupport {

double ChirpExperiment::modelPhase(double f) const {
    constexpr double pi = std::numbers::pi;
    // The rate is negated for a downward sweep and multiplied by 1e6 before it divides the
    // quadratic term.
    const double sr = (downward ? -sweep_rate : sweep_rate) * 1e6;
    const double delta = extra_point ? 1 / bandwidth : 0.0;
    const double x = f - final_();
    return pi * x * x / sr - 2 * pi * f * (delay - delta);
}

std::vector<float> ChirpExperiment::samples() const {
    constexpr double pi = std::numbers::pi;
    const double c = constant_deg * pi / 180;
    std::vector<float> out(static_cast<std::size_t>(points));
    std::mt19937_64 random(noise_seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::vector<double> start(lines.size()), scale(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        start[i] = modelPhase(lines[i]);
        // Lines past the end of `amplitudes` use a weight of 1.0.
        scale[i] = amplitude * (i < amplitudes.size() ? amplitudes[i] : 1.0);
    }
    for (std::size_t j = 0; j < out.size(); ++j) {
        // Samples fall 1 / (2 × bandwidth) apart. A decay of 0 or less leaves the lines undamped.
        const double t = static_cast<double>(j) / (2 * bandwidth);
        const double env = decay > 0 ? std::exp(-t / decay) : 1.0;
        double v = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            v += scale[i] * env * std::cos(2 * pi * lines[i] * t - start[i] - c);
        // Gaussian noise comes from noise_seed, so equal settings give equal samples.
        if (noise > 0)
            v += noise * gauss(random);
        out[j] = static_cast<float>(quantised ? std::round(v) : v);
    }
    return out;
}

std::vector<std::string> ChirpExperiment::header() const {
    std::vector<std::string> h =
        chirpTransientHeader(downward ? high_freq : low_freq, downward ? low_freq : high_freq, sweep_rate,
                             delay, bandwidth, points);
    h.push_back("Trap Voltage: 1.0");
    return h;
}

std::filesystem::path writeChirpFile(const std::filesystem::path& path, const ChirpExperiment& x) {
    QuarnFileSpec spec;
    spec.header = x.header();
    const std::vector<float> s = x.samples();
    spec.samples.assign(s.begin(), s.end());
    return writeQuarnFile(path, spec);
}

double HalfHeightWidth(const std::vector<float>& v, std::size_t centre) {
    if (v.empty())
        return 0;
    std::size_t peak = centre;
    // The peak is searched within 50 points either side of centre, clipped to the vector's ends.
    for (std::size_t k = centre > 50 ? centre - 50 : 0; k < std::min(v.size(), centre + 50); ++k)
        if (v[k] > v[peak])
            peak = k;
    const double half = v[peak] / 2;
    std::size_t l = peak, r = peak;
    while (l > 0 && v[l] > half)
        --l;
    while (r + 1 < v.size() && v[r] > half)
        ++r;
    // If either walk reaches an end while still above half height, the width is given as 0.
    if (v[l] > half || v[r] > half)
        return 0;
    // Each edge is placed by linear interpolation across the half-height crossing. For v = {0, 4,
    // 10, 4, 0} and centre 2: left = 1 + 1/6, right = 2 + 5/6, width ≈ 1.667.
    const double left = l + (half - v[l]) / (v[l + 1] - v[l]);
    const double right = (r - 1) + (v[r - 1] - half) / (v[r - 1] - v[r]);
    return right - left;
}

int openChirpInSlot(const std::filesystem::path& path, const ChirpExperiment& x, SpectrumSlot& slot) {
    const std::filesystem::path written = writeChirpFile(path, x);
    // The slot is marked in use and the file is read into it. The written path is stored after the
    // read, and the read's status is returned.
    slot.in_use = 1;
    const int status = ReadQuarnFile(written.string(), slot.spectrum, false).status;
    slot.spectrum.path = written.string();
    return status;
}

} // namespace testsupport
