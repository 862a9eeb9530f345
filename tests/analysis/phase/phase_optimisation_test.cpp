// The empirical phase optimisers: per-line angles recover an injected zero- and first-order
// error, the every-point search leaves no line negative on a chirp-excited transient, the seeker
// finds the injected delay on its grid, and the compact phasings.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/every_point_run.h"
#include "analysis/phase/peak_phase.h"
#include "analysis/phase/phase_seeker.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/simple_phase.h"
#include "analysis/phase/single_window_phase.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

using namespace testsupport;

namespace {

// std::remainder maps any angle into [-π, π], so an error just under 2π counts as near zero: for
// example, remainder(6.2, 2π) ≈ -0.083.
double wrappedAngle(double a) {
    return std::remainder(a, 2 * std::numbers::pi);
}

// Lorentzian lines 10 points wide (absorption + i dispersion) rotated by -(c0 + c1 f), one point per Hz.
struct LineSpectrum {
    std::vector<float> re, im;
};
// At k = f0 each term 10 / (10 + i(k − f0)) is exactly 1 (pure absorption); ten points off it is
// 0.5 − 0.5i, so absorption falls to half height at ±10 points.
LineSpectrum linesWithError(std::size_t n, const std::vector<double>& lines, double c0, double c1) {
    LineSpectrum s{std::vector<float>(n), std::vector<float>(n)};
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> v;
        for (double f0 : lines)
            v += 10.0 / std::complex<double>(10.0, static_cast<double>(k) - f0);
        // The rotation is applied after summing, so every line at point k carries the same error:
        // at k = 30000 it is 0.7 + 0.66 = 1.36 rad.
        v *= std::polar(1.0, -(c0 + c1 * static_cast<double>(k)));
        s.re[k] = static_cast<float>(v.real());
        s.im[k] = static_cast<float>(v.imag());
    }
    return s;
}

TEST(PeakPhase, RecoversInjectedZeroAndFirstOrderErrorWithinOneDegree) {
    // Across the lines' 20000-point span, c1 adds 0.44 rad of first-order error.
    const double c0 = 0.7, c1 = 2.2e-5;
    const std::vector<double> lines = {20000.3, 30000, 40000.6};
    const LineSpectrum s = linesWithError(65536, lines, c0, c1);
    const auto angles = TrialAngles(0, 2 * std::numbers::pi / 3600, 3600);
    std::vector<double> best;
    for (double f : lines) {
        // A spacing of 1.0 matches the one point per Hz of linesWithError, so f serves directly as
        // the point position.
        const auto r = OptimisePeakPhase(s.re.data(), s.im.data(), s.re.size(), 1.0, f, angles);
        ASSERT_TRUE(r);
        // The expected angle is taken at the rounded frequency: for 20000.3 it is 0.7 + 2.2e-5 ×
        // 20000 = 1.14 rad.
        EXPECT_NEAR(wrappedAngle(r->best_angle - (c0 + c1 * std::round(f))), 0, std::numbers::pi / 180) << f;
        best.push_back(r->best_angle);
    }
    // The angles are unwrapped against their frequencies before the straight-line fit, so that a
    // jump of 2π between lines does not bend the fitted slope.
    const auto line = FitPhaseLine(UnwrapAngles(best, lines));
    ASSERT_TRUE(line);
    EXPECT_NEAR(wrappedAngle(line->zero - c0), 0, std::numbers::pi / 180);
    // Scaling by the 20000-point span turns the slope check into a bound on the accumulated phase:
    // 0.44 rad within one degree.
    EXPECT_NEAR(line->first * 20000, c1 * 20000, std::numbers::pi / 180); // over the lines' span
    // No line at the edges, and a flat spectrum, give no result or a zero best.
    EXPECT_FALSE(OptimisePeakPhase(s.re.data(), s.im.data(), s.re.size(), 1.0, 0.2, angles));
    EXPECT_FALSE(OptimisePeakPhase(s.re.data(), s.im.data(), s.re.size(), 1.0, 65535, angles));
    // Real and imaginary parts both point at the same buffer, so the spectrum is flat; the
    // optimiser still returns a result, but with angle and score 0.
    std::vector<float> flat(16, 1.0f);
    const auto none = OptimisePeakPhase(flat.data(), flat.data(), 16, 1.0, 8, angles);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->best_angle, 0);
    EXPECT_EQ(none->best_score, 0);
}

TEST(PeakPhase, EqualScoresKeepTheEarliestAndRefinementNarrowsByTen) {
    // Both degenerate shapes below (opening upward, or vertex outside the three points) give 0.
    EXPECT_EQ(ParabolaApex(1, 2, 1), 2);
    EXPECT_EQ(ParabolaApex(1, 0, 1), 0);  // opens upward
    EXPECT_EQ(ParabolaApex(0, 1, 10), 0); // vertex beyond the points
    std::vector<float> re = {1, 2, 1}, im = {0, 0, 0};
    // All three trial angles are the same rotation modulo 2π and so score equally; the earliest,
    // 0, must be kept.
    const auto r = OptimisePeakPhase(re.data(), im.data(), 3, 1.0, 1, {0.0, 2 * std::numbers::pi, 4 * std::numbers::pi});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->best_angle, 0.0);
    // The refined range is a tenth of the 2π width centred on 1.0 rad: 1 ± 0.1π rad, about 39.3 to
    // 75.3 degrees.
    const AngleRange a = RefinedRange(0, 2 * std::numbers::pi, 1.0);
    EXPECT_NEAR(a.initial_deg, (1.0 - 0.1 * std::numbers::pi) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(a.final_deg, (1.0 + 0.1 * std::numbers::pi) * 180 / std::numbers::pi, 1e-9);
}

// A chirp-excited transient read from its file and transformed into its complex spectrum.
SpectrumRecord phasedRecord(const ChirpExperiment& x) {
    // The file is written and read while dir is in scope, so the returned record holds its own
    // data.
    ScratchDir dir;
    const auto path = writeChirpFile(dir / "chirp.dat", x);
    SpectrumRecord r;
    // EXPECT is used instead of ASSERT because gtest's ASSERT cannot return from a function that
    // returns a value; failures are recorded and the record is still returned.
    EXPECT_EQ(ReadQuarnFile(path.string(), r, false).status, 0);
    EXPECT_EQ(Fourier_Transform_Phased(r, false), 0);
    return r;
}

// The injected constant of 63 degrees is what the single-window, seeker and compact phasing tests
// below expect to recover.
ChirpExperiment experiment() {
    ChirpExperiment x;
    x.extra_point = false;
    x.decay = 0.05;
    x.constant_deg = 63;
    return x;
}

TEST(EveryPointPhase, NoLineIsLeftNegativeBeyondTheNoise) {
    const ChirpExperiment x = experiment();
    SpectrumRecord r = phasedRecord(x);
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    EveryPointRequest q;
    // The m/z of the excited band's ends.
    q.mz_begin = 1e6 / x.high_freq;
    q.mz_end = 1e6 / x.low_freq;
    r.cal_a = 1e6;
    r.cal_b = 0;
    r.cal_law = CAL_STANDARD;
    q.settings = {0, 2 * std::numbers::pi, 2 * std::numbers::pi / 360, 360, 0.05, true, 1};
    q.delay.sweep_rate = x.sweep_rate;
    q.delay.total_delay = x.delay;
    q.delay.final_frequency = x.final_();
    q.delay.initial_frequency = x.initial();
    // Each trial passes its pass value to the callback; the checks below expect 82 trials whose
    // pass values add up to 72.
    int fine = 0;
    const EveryPointRun run =
        RunEveryPointPhase(r, q, [&](const EveryPointTrial& t, const EveryPointWindow&) { fine += t.pass; });
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.result.trials, 10 + 72);
    EXPECT_EQ(fine, 72);
    ASSERT_EQ(r.phase.size(), n);
    // Points outside the chosen window keep a zero phase.
    EXPECT_EQ(r.phase[run.start - 1], 0.0);
    std::vector<float> a(n);
    // The phased absorption is written into a; only the points in [run.start, run.end) are
    // inspected.
    ApplyPhaseArray(r.phase_re.data(), r.phase_im.data(), n, r.phase.data(), 0, a.data(), nullptr);
    // bottom starts at 0, so only negative absorption lowers it.
    float top = 0, bottom = 0;
    for (std::size_t k = run.start; k < run.end; ++k) {
        top = std::max(top, a[k]);
        bottom = std::min(bottom, a[k]);
    }
    // One point covers bandwidth / n Hz, so a line at f sits at point round(f / hz).
    const double hz = r.bandwidth / n;
    for (double f : x.lines)
        EXPECT_GT(a[static_cast<std::size_t>(std::lround(f / hz))], 0.8 * top) << f;
    EXPECT_GT(bottom, -0.05 * top);
    // The fast search and the literal one choose the same constant.
    const EveryPointRun w = EveryPointWindowOf(r, q);
    std::vector<double> re(w.end - w.start), im(re.size());
    for (std::size_t j = 0; j < re.size(); ++j) {
        re[j] = r.phase_re[w.start + j];
        im[j] = r.phase_im[w.start + j];
    }
    const auto lit =
        OptimiseEveryPointLiteral(re.data(), im.data(), run.first_order.data(), re.size(), q.settings);
    EXPECT_NEAR(lit.best, run.result.best, 1e-12);
    // Method 0: the signed sum over the strong points, the same in both forms.
    EveryPointSettings m0 = q.settings;
    m0.method = 0;
    // The fast form needs a prepared window built from the same data and fit; the literal form is
    // given the raw arrays.
    const EveryPointWindow win0(re.data(), im.data(), run.first_order.data(), re.size(), m0.fit, 0);
    const auto fast0 = OptimiseEveryPoint(win0, m0);
    const auto lit0 = OptimiseEveryPointLiteral(re.data(), im.data(), run.first_order.data(), re.size(), m0);
    EXPECT_NEAR(fast0.best, lit0.best, 1e-12);
    EXPECT_NEAR(fast0.best_score, lit0.best_score, 1e-6 * std::fabs(lit0.best_score));
}

TEST(EveryPointPhase, WindowsAndCountsAreChecked) {
    EveryPointSettings s{0, 1, 0.1, 50, 0.05, true, 1};
    // Fifty steps give one coarse trial each; at 51 steps the coarse list drops to 10 trials, with
    // 10 fine passes.
    EXPECT_EQ(CoarseTrials(s).size(), 50u);
    s.steps = 51;
    EXPECT_EQ(CoarseTrials(s).size(), 10u);
    EXPECT_EQ(FinePassCount(s), 10);
    // The index is padded to four digits; longer indices are written in full.
    EXPECT_EQ(FrameFileName("f", 7), "f_0007.bmp");
    EXPECT_EQ(FrameFileName("f", 2048), "f_2048.bmp");
    EXPECT_EQ(FrameFileName("f", 10000), "f_10000.bmp");
    SpectrumRecord r;
    r.point_count = 1000;
    r.phase_re.assign(1000, 1);
    r.phase_im.assign(1000, 1);
    EveryPointRequest q;
    q.mz_begin = 1e9; // both ends beyond the data
    q.mz_end = 2e9;
    EXPECT_EQ(EveryPointWindowOf(r, q).status, -1);
    // A negative begin fails just as a window past the data does.
    q.mz_begin = -3;
    EXPECT_EQ(EveryPointWindowOf(r, q).status, -1);
    SpectrumRecord bare;
    bare.point_count = 1000;
    // A record without phase_re and phase_im fails and leaves phase untouched.
    EXPECT_EQ(RunEveryPointPhase(bare, {}).status, -1);
    EXPECT_TRUE(bare.phase.empty());
}

TEST(SingleWindowPhase, PhasesTheWindowOnTopOfTheFirstOrderPhase) {
    const ChirpExperiment x = experiment();
    SpectrumRecord r = phasedRecord(x);
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    const double hz = r.bandwidth / static_cast<double>(n);
    // s and e are truncated to the points at the excited band's ends; the window is [s, e).
    const std::size_t s = static_cast<std::size_t>(x.low_freq / hz),
                      e = static_cast<std::size_t>(x.high_freq / hz);
    DelayIntegral d;
    d.sweep_rate = x.sweep_rate;
    d.total_delay = x.delay;
    d.final_frequency = x.final_();
    d.initial_frequency = x.initial();
    const SingleWindowPhase o = RunSingleWindowPhase(r, s, e, d, 0.05);
    ASSERT_EQ(o.status, 0) << o.message;
    EXPECT_GT(o.score, 0);
    ASSERT_EQ(r.phase.size(), n);
    // The phase stays zero just before s and at e, so only [s, e) is written.
    EXPECT_EQ(r.phase[s - 1], 0.0);
    EXPECT_EQ(r.phase[e], 0.0);
    // The constant makes up for the injected zero-order error (a degree or two of the delay's
    // residue at the split point aside).
    EXPECT_NEAR(wrappedAngle(o.theta - x.constant_deg * std::numbers::pi / 180), 0, 5 * std::numbers::pi / 180);
    for (std::size_t k : {s, (s + e) / 2, e - 1})
        EXPECT_NE(r.phase[k], 0.0) << k;

    SpectrumRecord bare;
    bare.point_count = 1000;
    EXPECT_EQ(RunSingleWindowPhase(bare, 10, 20, d, 0.05).status, -1);
    EXPECT_TRUE(bare.phase.empty());
}

TEST(PhaseSeeker, FindsTheInjectedDelayWithinOneGridStep) {
    const ChirpExperiment x = experiment();
    const SpectrumRecord r = phasedRecord(x);
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    const double hz = r.bandwidth / n;
    SeekSettings s;
    // Equal bounds pin the sweep rate to the true value.
    s.lower_sweep = s.upper_sweep = x.sweep_rate;
    s.sweep_pts = 1;
    const double step = 2e-6;
    // The true delay lies 5.3 steps above the lower end, so no grid point hits it; the nearest is
    // 0.3 step below.
    s.lower_delay = x.delay - 5.3 * step;
    s.upper_delay = s.lower_delay + 10 * step;
    s.delay_pts = 10;
    // The window is centred at 30 kHz and reaches 12 kHz either side, both converted to points.
    s.centre = static_cast<long long>(30000 / hz);
    s.lower = s.upper = static_cast<long long>(12000 / hz);
    s.initial_frequency = x.initial();
    s.final_frequency = x.final_();
    ASSERT_EQ(SeekSettingsError(s, n), nullptr);
    int seen = 0;
    const SeekOptimum o = RunPhaseSeek(r.phase_re.data(), r.phase_im.data(), n, hz, s, nullptr,
                                       [&](const SeekGridPoint&) { ++seen; });
    // 11 × 2 callbacks is (delay_pts + 1) × (sweep_pts + 1) grid points.
    EXPECT_EQ(seen, 11 * 2);
    EXPECT_NEAR(o.delay, x.delay, step);
    EXPECT_GT(o.score, 0);
    // The constant makes up for the delay's remaining error at the window's centre.
    EXPECT_NEAR(wrappedAngle(o.constant - x.constant_deg * std::numbers::pi / 180), 0, 15 * std::numbers::pi / 180);
    // Without the constant search the initial constant (degrees) is the model's: entering the
    // injected constant scores the true delay best, with nothing added on top.
    SeekSettings fixed = s;
    fixed.iterate_c = false;
    fixed.init_c = static_cast<int>(x.constant_deg);
    // This range puts lower + 5 steps exactly on the true delay, so the tolerance can be 1e-9.
    fixed.lower_delay = x.delay - 5 * step;
    fixed.upper_delay = x.delay + 5 * step;
    const SeekOptimum f = RunPhaseSeek(r.phase_re.data(), r.phase_im.data(), n, hz, fixed);
    EXPECT_NEAR(f.delay, x.delay, 1e-9);
    EXPECT_EQ(f.constant, 0.0);
    // A stop request ends the search after the grid point in hand.
    std::atomic<int> stop{1};
    EXPECT_EQ(RunPhaseSeek(r.phase_re.data(), r.phase_im.data(), n, hz, s, &stop).grid_points, 1);
    SeekSettings bad = s;
    bad.sweep_pts = 0;
    EXPECT_NE(SeekSettingsError(bad, n), nullptr);
    bad = s;
    // Any centre plus an upper width of n points reaches past the end of the spectrum.
    bad.upper = static_cast<long long>(n);
    EXPECT_NE(SeekSettingsError(bad, n), nullptr);
}

TEST(SimplePhase, PhasesATransientAndRefusesAMissingChirp) {
    ChirpExperiment x = experiment();
    x.extra_point = true; // the compact phasing always takes the 1 / bandwidth delay-F time
    ScratchDir dir;
    SpectrumRecord r;
    ASSERT_EQ(ReadQuarnFile(writeChirpFile(dir / "c.dat", x).string(), r, false).status, 0);
    // The copy is taken before the chirp parameters are set, and its sweep rate is then zeroed.
    SpectrumRecord noChirp = r;
    r.initial_frequency = x.initial();
    r.final_frequency = x.final_();
    r.sweep_rate = x.sweep_rate;
    r.total_delay = x.delay;
    const int n = r.point_count;
    const SimplePhaseResult res = simple_phase(r);
    ASSERT_EQ(res.status, 0) << res.message;
    EXPECT_EQ(res.console.size(), 360u);
    // simple_phase halves point_count as it moves the record into the frequency domain.
    EXPECT_EQ(r.point_count, n / 2);
    EXPECT_EQ(r.domain, DOMAIN_FREQUENCY);
    EXPECT_NEAR(res.best_degrees, x.constant_deg, 2);
    noChirp.sweep_rate = 0;
    // A copy of the data lets the test check that a refused phasing leaves it unchanged.
    const auto before = noChirp.data;
    EXPECT_EQ(simple_phase(noChirp).status, -1);
    EXPECT_EQ(noChirp.data, before);

    // The singlet search: a window rotated by 40 degrees is found at -40 (a = re cos - im sin).
    std::vector<float> re(64), im(64);
    std::vector<double> phi(64, 0.0), out(64);
    for (int k = 0; k < 64; ++k) {
        // A Gaussian centred at point 32; with phi all zero, only the 40-degree rotation separates
        // re from absorption.
        const double v = std::exp(-0.01 * (k - 32) * (k - 32));
        re[k] = static_cast<float>(v * std::cos(40 * std::numbers::pi / 180));
        im[k] = static_cast<float>(v * std::sin(40 * std::numbers::pi / 180));
    }
    int best = 99;
    SingletPhaseData(re.data(), im.data(), phi.data(), out.data(), 0, 64, true, false, 0.05, &best);
    EXPECT_EQ(best, -40);
    // An empty range (start 10, count or end 10) sets best to 0 rather than keeping the earlier
    // -40.
    SingletPhaseData(re.data(), im.data(), phi.data(), out.data(), 10, 10, false, false, 0.05, &best);
    EXPECT_EQ(best, 0);
}

} // namespace
