// The physics of absorption mode: a chirp-excited transient phased with its true model gives
// positive, symmetric lines narrower than the magnitude lines by sqrt(3) for a signal that has
// decayed within the acquisition and by 2 for one that has not, and the zero-order search finds
// the injected constant.
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/phase_arrays.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/runtime/popups.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace testsupport;

namespace {

struct Phased {
    PhasingOutcome outcome;
    std::vector<float> absorption, magnitude;
    double hzppt = 0;
};

// Opens the experiment's file into a slot and runs the phasing (GO, zero-filled 16 times).
Phased phaseExperiment(const ChirpExperiment& x, int fills = 4, bool full = false, bool storedBlock = false) {
    ScratchDir dir;
    SpectrumSlot slot;
    EXPECT_EQ(openChirpInSlot(dir / "chirp.dat", x, slot), 0);
    if (storedBlock) { // the true model, as a phase file carries it
        SpectrumRecord& p = slot.spectrum;
        p.has_phase_block = 1;
        p.initial_frequency = x.initial();
        p.final_frequency = x.final_();
        p.sweep_rate = x.sweep_rate;
        p.total_delay = x.delay;
        p.use_delay_f = x.extra_point ? 1 : 0;
        p.initial_constant = 0;
        p.optimized_constant = x.constant_deg * std::numbers::pi / 180;
    }
    PhasingSettings s;
    s.apod_first = true;
    s.fills = fills;
    s.nspeedy = full;
    Phased r;
    r.outcome = RunPhasing(s, {&slot, nullptr, nullptr});
    const SpectrumRecord& p = slot.spectrum;
    r.absorption.assign(p.data.begin(), p.data.end());
    r.magnitude.resize(p.phase_re.size());
    for (std::size_t k = 0; k < r.magnitude.size(); ++k)
        r.magnitude[k] = std::hypot(p.phase_re[k], p.phase_im[k]);
    r.hzppt = p.bandwidth / p.point_count;
    return r;
}

void expectRatio(const Phased& r, const ChirpExperiment& x, double ratio, double tolerance) {
    for (double f : x.lines) {
        const auto centre = static_cast<std::size_t>(std::lround(f / r.hzppt));
        const double wa = HalfHeightWidth(r.absorption, centre), wm = HalfHeightWidth(r.magnitude, centre);
        ASSERT_GT(wa, 0) << f;
        EXPECT_NEAR(wm / wa, ratio, ratio * tolerance) << "line at " << f << " Hz";
        // Positive and symmetric: the apex is at the line, the two flanks mirror each other.
        EXPECT_GT(r.absorption[centre], 0.9 * r.magnitude[centre]);
        for (std::size_t j : {2u, 5u, 10u})
            EXPECT_NEAR(r.absorption[centre - j], r.absorption[centre + j], 0.03 * r.absorption[centre]) << f;
    }
}

TEST(PhasingPhysics, DecayedLinesAreNarrowerBySqrt3AndTheConstantIsFound) {
    ui::ScopedScriptedResponder popups;
    ChirpExperiment x;
    x.decay = x.points / (2 * x.bandwidth) / 12; // e^-12 left at the end
    const Phased r = phaseExperiment(x);
    ASSERT_EQ(r.outcome.status, 0);
    EXPECT_NEAR(r.outcome.search.best_degrees, x.constant_deg, 1.0);
    EXPECT_EQ(r.outcome.c_degrees, r.outcome.search.best_degrees);
    expectRatio(r, x, std::sqrt(3.0), 0.05);
}

// At the PHASE panel's defaults (zero DC offset, no window, no zero fill) the constant is found
// whether or not the lines die away within the record, on lines that fall between two points of
// the spectrum; the spectrum shown keeps the points of the transient.
TEST(PhasingPhysics, TheDefaultsFindTheConstantWhateverTheDecay) {
    ui::ScopedScriptedResponder popups;
    ChirpExperiment x;
    const double T = x.points / (2 * x.bandwidth), hzppt = x.bandwidth / (x.points / 2);
    x.lines.clear();
    for (const auto& [point, fraction] :
         {std::pair{3600, 0.2}, {5600, 0.35}, {8000, 0.5}, {10500, 0.65}, {13900, 0.8}})
        x.lines.push_back((point + fraction) * hzppt);
    PhasingSettings s;
    s.baseline = true;
    s.apod_first = true;
    const struct {
        const char* name;
        double decay; // s; 0 none
    } decays[] = {{"undecayed", 0}, {"13 % left at the end", T / std::log(1 / 0.13)}, {"decayed", T / 12}};
    for (const auto& d : decays)
        for (double constant : {0.0, 37.0, 40.0, -60.0}) {
            SCOPED_TRACE(::testing::Message() << d.name << ", " << constant << " degrees");
            x.decay = d.decay;
            x.constant_deg = constant;
            ScratchDir dir;
            SpectrumSlot slot;
            ASSERT_EQ(openChirpInSlot(dir / "chirp.dat", x, slot), 0);
            const PhasingOutcome o = RunPhasing(s, {&slot, nullptr, nullptr});
            ASSERT_EQ(o.status, 0);
            EXPECT_NEAR(o.c_degrees, constant, 2);
            EXPECT_EQ(slot.spectrum.point_count, x.points / 2) << "the zero fills the user chose";
            EXPECT_EQ(slot.spectrum.zero_fills, 0);
            EXPECT_GT(o.score, 0);
        }
}

// An undecayed line is a sinc, whose cut-off lobes pull the largest positive energy a few degrees
// off the true phase; the search scores a copy tapered to zero at the end of the record, where
// the largest positive energy lies at the true phase and the negative energy is least within a
// few degrees of it. Phased with its true model, as from a stored phase block, the line is half
// as wide.
TEST(PhasingPhysics, UndecayedLinesAreNarrowerByTwo) {
    ui::ScopedScriptedResponder popups;
    ChirpExperiment x;
    x.constant_deg = -112;
    // The lines on points of the zero-filled spectrum, so that their sinc shapes are sampled
    // symmetrically about the apex.
    const double h = x.bandwidth / (x.points * 8);
    for (double& f : x.lines)
        f = std::round(f / h) * h;
    const Phased scan = phaseExperiment(x, 4, true);
    ASSERT_EQ(scan.outcome.search.scan.size(), 360u);
    const auto least = std::min_element(
        scan.outcome.search.scan.begin(), scan.outcome.search.scan.end(),
        [](const ScanRow& a, const ScanRow& b) { return a.scores.negative < b.scores.negative; });
    EXPECT_NEAR(least->degrees, -112, 3);
    EXPECT_NEAR(scan.outcome.search.best_degrees, -112, 1);

    const Phased r = phaseExperiment(x, 4, false, true);
    ASSERT_EQ(r.outcome.status, 0);
    EXPECT_TRUE(r.outcome.c_shift == false);
    EXPECT_EQ(r.outcome.c_degrees, -112);
    expectRatio(r, x, 2.0, 0.05);
}

TEST(PhasingPhysics, DownwardSweepIsPhasedWithTheDirectedRate) {
    ui::ScopedScriptedResponder popups;
    ChirpExperiment x;
    x.downward = true;
    x.decay = x.points / (2 * x.bandwidth) / 12;
    x.constant_deg = 150;
    const Phased r = phaseExperiment(x);
    ASSERT_EQ(r.outcome.status, 0);
    EXPECT_NEAR(r.outcome.search.best_degrees, x.constant_deg, 1.0);
    expectRatio(r, x, std::sqrt(3.0), 0.05);
}

// The integrated first-order delay of a downward sweep: with the delay's sweep term taken as
// (f - f_fin) / S (the sweep reaches f before its end by that much) the integrated phase is the
// analytic model up to a constant, and phasing with it gives the absorption lines; the other
// sign gives no absorption spectrum at all.
TEST(PhasingPhysics, IntegratedDelayOfADownwardSweepNeedsTheSwitchedSign) {
    ChirpExperiment x;
    x.downward = true;
    x.decay = x.points / (2 * x.bandwidth) / 12;
    x.constant_deg = 0;
    SpectrumRecord rec;
    rec.bandwidth = x.bandwidth;
    const std::vector<float> s = x.samples();
    rec.data.assign(s.begin(), s.end());
    rec.point_count = x.points;
    ASSERT_EQ(Zerofill(rec, 4), 0);
    ASSERT_EQ(Fourier_Transform_Phased(rec, false), 0);
    const int n = rec.point_count;
    const double hzppt = rec.bandwidth / n;
    const int lo = static_cast<int>(x.low_freq / hzppt), hi = static_cast<int>(x.high_freq / hzppt);
    const int p = (lo + hi) / 2;

    DelayIntegral c;
    c.spacing = hzppt;
    c.sweep_rate = x.sweep_rate;
    c.total_delay = x.delay;
    c.final_frequency = x.final_();
    c.initial_frequency = x.initial();
    c.shift = 1 / x.bandwidth;
    std::vector<double> phase(static_cast<std::size_t>(n), 0.0);
    ASSERT_TRUE(IntegratedFirstOrderPhase(c, lo, hi, p, p * hzppt, phase.data() + lo));

    // Up to a constant, the analytic model within a thousandth of a radian (the split point
    // itself holds its own value and is skipped).
    const double offset = x.modelPhase(lo * hzppt) - phase[lo];
    for (int k = lo; k < hi; k += 97) {
        if (k != p) {
            EXPECT_NEAR(phase[k] + offset, x.modelPhase(k * hzppt), 1e-3) << k;
        }
    }

    auto widthRatio = [&](const std::vector<double>& ph) {
        std::vector<float> a(static_cast<std::size_t>(n));
        ApplyPhaseArray(rec.phase_re.data(), rec.phase_im.data(), n, ph.data(), offset, a.data(), nullptr);
        const auto centre = static_cast<std::size_t>(std::lround(30000 / hzppt));
        std::vector<float> m(a.size());
        for (std::size_t k = 0; k < m.size(); ++k)
            m[k] = std::hypot(rec.phase_re[k], rec.phase_im[k]);
        return std::pair{HalfHeightWidth(m, centre) / std::max(1e-9, HalfHeightWidth(a, centre)),
                         a[centre] / m[centre]};
    };
    const auto [ratio, height] = widthRatio(phase);
    EXPECT_NEAR(ratio, std::sqrt(3.0), 0.05 * std::sqrt(3.0));
    EXPECT_GT(height, 0.95);

    // The unswitched reading, (f_fin - f) / S for this downward sweep.
    DelayIntegral wrong = c;
    wrong.initial_frequency = x.final_();
    wrong.final_frequency = x.final_();
    std::vector<double> other(static_cast<std::size_t>(n), 0.0);
    ASSERT_TRUE(IntegratedFirstOrderPhase(wrong, lo, hi, p, p * hzppt, other.data() + lo));
    const double wrongOffset = x.modelPhase(lo * hzppt) - other[lo];
    double worst = 0;
    for (int k = lo; k < hi; k += 97)
        worst = std::max(worst, std::fabs(other[k] + wrongOffset - x.modelPhase(k * hzppt)));
    EXPECT_GT(worst, 1.0);
}

} // namespace

namespace {

// Writes a chirp-excited transient with lines at m/z 500, 600 and 700 (under the default
// calibration) to the file VANTORIX_CHIRP_DEMO names, for looking at the phasing by hand.
TEST(PhasingPhysics, DISABLED_WriteDemoTransient) {
    const char* path = std::getenv("VANTORIX_CHIRP_DEMO");
    ASSERT_NE(path, nullptr);
    ChirpExperiment x;
    x.bandwidth = 1e6;
    x.points = 1 << 18;
    x.low_freq = 60000;
    x.high_freq = 120000;
    x.sweep_rate = 100;
    x.delay = 2e-4;
    x.constant_deg = 63;
    x.decay = x.points / (2 * x.bandwidth) / 4;
    const double A = 47536770.867829, B = -3379711463.376564;
    x.lines.clear();
    for (double mz : {500.0, 600.0, 700.0})
        x.lines.push_back((A + std::sqrt(A * A + 4 * mz * B)) / (2 * mz));
    writeChirpFile(path, x);
}

} // namespace
