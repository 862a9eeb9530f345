/*
 * Makes seeded random chirp transients and phases them. MakeNoisyDraw and MakeSweepEndDraw fill a
 * ChirpExperiment from a mt19937_64 stream, set white noise from a signal-to-noise target and
 * record the constant's bound through BoundInputOf. PhaseDraw opens a draw as a file, and
 * PhaseCaseDraw writes a shared case layout through the Quarn writer and reads it back. Both end
 * in PhaseAtDefaults, which runs the phasing and measures the applied constant's error in degrees.
 */
#include "support/noisy_chirp_draws.h"

#include "analysis/data/quarn_reader.h"
#include "analysis/phase/phasing_run.h"
#include "support/quarn_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace testsupport {

namespace {

// Sets the noise so that the median line's height in the record's own transform, A G / 2 with G
// the sum of its envelope over the samples (N undecayed), over the noise's there,
// sigma sqrt(N / 2) / sqrt(2), is `signalToNoise`; none when it is 0.
void setDrawNoise(ChirpExperiment& x, double signalToNoise) {
    // A zero or negative target leaves the draw noiseless.
    if (signalToNoise <= 0) {
        x.noise = 0;
        return;
    }
    std::vector<double> amps = x.amplitudes;
    // Median by partial sort of a copy, so the lines keep their order; with an even count this
    // takes the upper of the middle two, and it needs at least one line.
    std::nth_element(amps.begin(), amps.begin() + static_cast<std::ptrdiff_t>(amps.size() / 2), amps.end());
    const double median = amps[amps.size() / 2];
    double G = static_cast<double>(x.points);
    // With decay, G is the geometric sum of r^k over the N samples, where r is the envelope's
    // factor per sample period 1/(2 bandwidth).
    if (x.decay > 0) {
        const double r = std::exp(-1 / (x.decay * 2 * x.bandwidth));
        G = (1 - std::pow(r, x.points)) / (1 - r);
    }
    // Solves A sqrt(N) / (2 sigma) = S with G in place of N: for N = 8192 undecayed, median 7 and
    // S = 10, sigma = 7 × 90.51 / 20 ≈ 31.7.
    x.noise = median * G / std::sqrt(static_cast<double>(x.points)) / (2 * signalToNoise);
}

} // namespace

NoisyDraw MakeNoisyDraw(const DrawClass& c, int index, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    NoisyDraw d;
    ChirpExperiment& x = d.experiment;
    x.bandwidth = 500000;
    x.low_freq = 100000;
    x.high_freq = 300000;
    x.sweep_rate = 1000;
    x.delay = 3e-4;
    // Unless the class fixes the length, the index cycles 2^13 to 2^22 samples: index 12 gives
    // 2^15 = 32768.
    x.points = 1 << (c.log2_points > 0 ? c.log2_points : 13 + index % 10);
    x.constant_deg = -180 + 360 * unit(random);
    // The noise gets its own seed derived from `seed`, apart from this generator's stream.
    x.noise_seed = seed * 7919 + 17;
    d.fills = c.fills >= 0 ? c.fills : index % 3;
    d.apod = c.hanning ? 1 : 0;
    // record is the record's length in seconds and hzppt the Hz per point of its own transform:
    // 8192 points at 500 kHz give 8.192 ms and 122.07 Hz.
    const double record = x.points / (2 * x.bandwidth), hzppt = x.bandwidth / (x.points / 2);
    const int decay = c.decay >= 0 ? c.decay : (index / 3) % 3;
    // Decay 1 picks T so that exp(-record / T) = 0.3 at the end; case 3 draws T between record/100
    // and record/30.
    x.decay = decay == 0   ? 0
              : decay == 1 ? record / std::log(1 / 0.3)
              : decay == 2 ? record / 5
                           : record / (30 + 70 * unit(random));
    // Places at least eight points apart (and at least 1 % of the band, on long records).
    const int lone = c.lone_lines > 0 ? c.lone_lines : c.pairs ? 2 : 5, pairs = c.pairs ? 2 : 0;
    // Places are counted in points of the own transform: at 122.07 Hz a point, 110-290 kHz is
    // about 901.1 to 2375.7.
    const double lo = 110000 / hzppt, hi = 290000 / hzppt;
    // For 8192 points and four places the gap is 0.01 × 1474.6 ≈ 14.7 points, which is above the
    // floor of 8.
    const double gap = std::max(8.0, std::min(0.01, 0.5 / (lone + pairs)) * (hi - lo));
    std::vector<double> at;
    // Rejection sampling: each candidate is floored to a whole point and kept only if it lies a
    // gap from every kept place.
    while (static_cast<int>(at.size()) < lone + pairs) {
        const double p = std::floor(lo + (hi - lo - 2) * unit(random));
        if (std::all_of(at.begin(), at.end(), [&](double q) { return std::abs(p - q) >= gap; }))
            at.push_back(p);
    }
    x.lines.clear();
    x.amplitudes.clear();
    for (std::size_t i = 0; i < at.size(); ++i) {
        const double place = at[i] + (c.on_points ? 0.0 : 0.15 + 0.7 * unit(random));
        // Each of the first `pairs` places gets a second line one point higher, so a pair's lines
        // are exactly hzppt apart.
        const int count = static_cast<int>(i) < pairs ? 2 : 1;
        for (int j = 0; j < count; ++j) {
            x.lines.push_back((place + j) * hzppt);
            x.amplitudes.push_back(2 + 10 * unit(random));
        }
    }
    setDrawNoise(x, c.signal_to_noise);
    d.bound_deg = ConstantBoundDegrees(BoundInputOf(x));
    return d;
}

NoisyDraw MakeSweepEndDraw(int index, std::uint64_t seed, double signalToNoise) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    NoisyDraw d;
    ChirpExperiment& x = d.experiment;
    x.bandwidth = 500000;
    const int sweep = index % 3;
    x.low_freq = sweep == 0 ? 100000 : sweep == 1 ? 150000 : 1000;
    x.high_freq = sweep == 0 ? 300000 : sweep == 1 ? 499800 : 200000;
    x.sweep_rate = 1000;
    x.delay = 3e-4;
    x.points = 1 << (13 + index % 5);
    x.constant_deg = -180 + 360 * unit(random);
    x.noise_seed = seed * 7919 + 17;
    d.fills = (index / 3) % 3;
    // The window comes in pairs of indices: 2 and 3 get Hanning, 0 and 1 do not.
    d.apod = (index / 2) % 2;
    const double record = x.points / (2 * x.bandwidth), hzppt = x.bandwidth / (x.points / 2);
    // T = record / 10^(1 + u), log-uniform between a tenth and a hundredth of the record.
    x.decay = record / std::exp(std::log(10.0) + std::log(10.0) * unit(random));
    x.lines.clear();
    x.amplitudes.clear();
    // One line 1-10 points inside each end, one in the middle of the sweep.
    for (double at :
         {x.low_freq + (1 + 9 * unit(random)) * hzppt, x.high_freq - (1 + 9 * unit(random)) * hzppt,
          (x.low_freq + x.high_freq) / 2 + unit(random) * hzppt}) {
        x.lines.push_back(at);
        x.amplitudes.push_back(2 + 10 * unit(random));
    }
    setDrawNoise(x, signalToNoise);
    // Noiseless draws skip the bound and keep 0.
    d.bound_deg = x.noise > 0 ? ConstantBoundDegrees(BoundInputOf(x)) : 0.0;
    return d;
}

// Each line's amplitude is the experiment's amplitude times its own (1 when the list runs short).
// Its start phase is the chirp model's phase plus the constant in radians. The slope is 2π(f −
// final)/rate minus 2π times the delay, and the delay is shortened by 1/bandwidth when the extra
// point is on. The rate is converted from Hz/µs to Hz/s and negated for downward sweeps.
BoundInput BoundInputOf(const ChirpExperiment& x) {
    constexpr double pi = std::numbers::pi;
    BoundInput in;
    in.bandwidth = x.bandwidth;
    in.samples = static_cast<std::size_t>(x.points);
    in.noise_sd = x.noise;
    const double sr = (x.downward ? -x.sweep_rate : x.sweep_rate) * 1e6;
    const double delta = x.extra_point ? 1 / x.bandwidth : 0.0;
    for (std::size_t i = 0; i < x.lines.size(); ++i) {
        BoundLine l;
        l.frequency = x.lines[i];
        l.amplitude = x.amplitude * (i < x.amplitudes.size() ? x.amplitudes[i] : 1.0);
        l.decay_time = x.decay;
        l.start_phase = x.modelPhase(l.frequency) + x.constant_deg * pi / 180;
        l.model_slope = 2 * pi * (l.frequency - x.final_()) / sr - 2 * pi * (x.delay - delta);
        in.lines.push_back(l);
    }
    return in;
}

// std::remainder rounds the quotient to nearest: 350 and 10 give −20, and 190 and 0 give −170.
double DegreesApart(double a, double b) {
    return std::remainder(a - b, 360.0);
}

PhasedDraw PhaseAtDefaults(SpectrumSlot& slot, int fills, int apod, double injected) {
    PhasingSettings s; // the PHASE panel's defaults
    s.baseline = true;
    s.apod_first = true;
    s.fills = fills;
    s.apod = apod;
    const PhasingOutcome o = RunPhasing(s, {&slot, nullptr, nullptr});
    PhasedDraw out;
    // A nonzero status or no solution returns ran false and an error of 0.
    if (o.status != 0 || !o.solution)
        return out;
    out.ran = true;
    // The solution's constant is in radians, so it is converted before it is compared with the
    // injected degrees.
    out.error_deg = DegreesApart(o.solution->model.c * 180 / std::numbers::pi, injected);
    out.shown = o.c_degrees;
    return out;
}

PhasedDraw PhaseDraw(const NoisyDraw& d, const std::filesystem::path& file) {
    SpectrumSlot slot;
    // A file that cannot be opened gives a default PhasedDraw with ran false.
    if (openChirpInSlot(file, d.experiment, slot) != 0)
        return {};
    return PhaseAtDefaults(slot, d.fills, d.apod, d.experiment.constant_deg);
}

PhasedDraw PhaseCaseDraw(const CaseLayout& c, std::uint64_t seed, const std::filesystem::path& file,
                         double* checksum) {
    QuarnFileSpec spec;
    spec.header =
        chirpTransientHeader(c.lowFreq, c.highFreq, c.sweepRate, c.delay, 500000, 1 << c.log2Points);
    spec.samples = CaseSamples(c, c.log2Points, c.noiseAmp, seed, checksum);
    SpectrumSlot slot;
    slot.in_use = 1;
    const auto path = writeQuarnFile(file, spec);
    // A failed read returns a PhasedDraw with ran false; otherwise the path is stored on the
    // spectrum before phasing.
    if (ReadQuarnFile(path.string(), slot.spectrum, false).status != 0)
        return {};
    slot.spectrum.path = path.string();
    return PhaseAtDefaults(slot, c.fills, c.apod, c.injected);
}

} // namespace testsupport
