// The constant phase found by a phasing run at the PHASE panel's defaults (zero DC offset, no
// window, no zero fill, GO with the extra point) on chirp transients with a known constant:
// within 2 degrees of it whatever the record's length, the lines' decay and their places, and
// within a degree of the search on the spectrum shown wherever that search is right (lines on
// points of the spectrum, or lines that die away within the record).
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/phase/zero_order_search.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/runtime/popups.h"
#include "support/case_file_samples.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

using namespace testsupport;

namespace {

enum class Decay { None, ThirteenPercentLeft, Half, Full };
enum class Places { Between, OnPoints };

struct Case {
    int log2Points;
    Decay decay;
    Places places;
    bool closePair; // a further line one point above the fourth
    int degrees;    // injected constant
};

// Seven lines over the excited band (amplitudes 1 to 0.45 of 1000, samples quantised), on points
// of the spectrum or a fraction of a point above them. The sweep (2 ms) and the delay (1 ms)
// are long beside the shortest records (41 ms), as on an instrument sampling a few thousand
// points: the model's slope across a widened line then biases the search.
ChirpExperiment experimentOf(const Case& c) {
    ChirpExperiment x;
    x.sweep_rate = 20;
    x.delay = 1e-3;
    x.points = 1 << c.log2Points;
    x.amplitude = 1000;
    x.quantised = true;
    x.constant_deg = c.degrees;
    const double T = x.points / (2 * x.bandwidth), hzppt = x.bandwidth / (x.points / 2);
    x.decay = c.decay == Decay::None                  ? 0
              : c.decay == Decay::ThirteenPercentLeft ? T / std::log(1 / 0.13)
              : c.decay == Decay::Half                ? T / std::log(2.0)
                                                      : T / 12;
    const double place[] = {0.12, 0.25, 0.37, 0.5, 0.62, 0.75, 0.88};
    const double fraction[] = {0.2, 0.35, 0.5, 0.65, 0.8, 0.45, 0.3};
    x.lines.clear();
    x.amplitudes = {1, 0.6, 0.8, 0.45, 0.9, 0.7, 0.5};
    for (int i = 0; i < 7; ++i) {
        const double point = std::floor((x.low_freq + place[i] * (x.high_freq - x.low_freq)) / hzppt);
        x.lines.push_back((point + (c.places == Places::OnPoints ? 0 : fraction[i])) * hzppt);
    }
    if (c.closePair) {
        x.lines.push_back(x.lines[3] + hzppt);
        x.amplitudes.push_back(0.7);
    }
    return x;
}

// Degrees between two angles, 0 .. 180.
int apart(int a, int b) {
    const int d = std::abs((a - b) % 360);
    return d > 180 ? 360 - d : d;
}

// The search on the spectrum shown, with the true model: the transient's own transform, scored
// over the excited band as the run's result texts score it.
int shownSpectrumSearch(const ChirpExperiment& x, const SpectrumRecord& transient) {
    SpectrumRecord r;
    r.bandwidth = transient.bandwidth;
    r.point_count = transient.point_count;
    r.data.assign(transient.data.begin(), transient.data.end());
    Baseline_Correct(r.data.data(), r.data.size());
    EXPECT_EQ(Fourier_Transform_Phased(r, false), 0);
    const std::size_t n = static_cast<std::size_t>(r.point_count);
    const double hzppt = r.bandwidth / static_cast<double>(n);
    ChirpTerms terms;
    terms.final_frequency = x.final_();
    terms.initial_frequency = x.initial();
    terms.sweep_rate = x.sweep_rate;
    terms.total_delay = x.delay;
    terms.delta = DelayFTime(-1, false, true, r.bandwidth);
    const ChirpModel model = MakeChirpModel(terms, ChirpVariant::Standard);
    const auto d = static_cast<std::size_t>(std::floor(x.low_freq / hzppt));
    const auto e = std::min(n, static_cast<std::size_t>(std::ceil(x.high_freq / hzppt)));
    const double t = ScoreThreshold(r.phase_re.data(), r.phase_im.data(), d, e);
    const RotationWindow w = BuildRotationWindow(r.phase_re.data(), r.phase_im.data(), model, hzppt, d, e, t);
    return SearchZeroOrder(
               [&](const std::vector<int>& a, std::vector<PhaseScores>& s) { ScoreAngles(w, a, s); }, false)
        .best_degrees;
}

std::vector<Case> cases() {
    std::vector<Case> v;
    const int angles[] = {-178, -140, -95, -60, -37, -5, 0, 25, 61, 98, 140, 175, 180};
    std::size_t next = 0;
    for (int log2 : {13, 14, 16})
        for (Decay d : {Decay::None, Decay::ThirteenPercentLeft, Decay::Full})
            for (Places p : {Places::Between, Places::OnPoints})
                for (bool pair : {false, true})
                    v.push_back({log2, d, p, pair, angles[next++ % std::size(angles)]});
    // The long records are the costly ones: undecayed lines between points, and a close pair on
    // points with 13 % left.
    v.push_back({20, Decay::None, Places::Between, false, 140});
    v.push_back({20, Decay::ThirteenPercentLeft, Places::OnPoints, true, -120});
    return v;
}

const char* nameOf(Decay d) {
    return d == Decay::None ? "undecayed" : d == Decay::Full ? "decayed" : "13 % left";
}

} // namespace

TEST(PhasingAtTheDefaults, ConstantWithinTwoDegreesAndWithinOneOfTheShownSpectrumsSearchWhereThatIsRight) {
    ui::ScopedScriptedResponder popups;
    PhasingSettings s; // the PHASE panel's defaults
    s.baseline = true;
    s.apod_first = true;
    for (const Case& c : cases()) {
        SCOPED_TRACE(::testing::Message() << "2^" << c.log2Points << ", " << nameOf(c.decay) << ", "
                                          << (c.places == Places::OnPoints ? "on points" : "between points")
                                          << (c.closePair ? ", two lines one point apart" : "") << ", "
                                          << c.degrees << " degrees");
        const ChirpExperiment x = experimentOf(c);
        ScratchDir dir;
        SpectrumSlot slot;
        ASSERT_EQ(openChirpInSlot(dir / "chirp.dat", x, slot), 0);
        const int shown = shownSpectrumSearch(x, slot.spectrum);
        const PhasingOutcome o = RunPhasing(s, {&slot, nullptr, nullptr});
        ASSERT_EQ(o.status, 0);
        EXPECT_GT(o.c_degrees, -180) << "the C term is shown in -180 .. 180";
        EXPECT_LE(o.c_degrees, 180) << "the C term is shown in -180 .. 180";
        EXPECT_LE(apart(o.c_degrees, c.degrees), 2) << "C term " << o.c_degrees;
        if (apart(shown, c.degrees) <= 1) {
            EXPECT_LE(apart(o.c_degrees, shown), 1)
                << "C term " << o.c_degrees << ", the shown spectrum's " << shown;
        }
    }
}

namespace {

// Three pairs of undecayed lines one point apart, between points.
ChirpExperiment closePairs(int log2Points, int degrees) {
    ChirpExperiment x;
    x.sweep_rate = 20;
    x.delay = 1e-3;
    x.points = 1 << log2Points;
    x.amplitude = 1000;
    x.quantised = true;
    x.constant_deg = degrees;
    const double hzppt = x.bandwidth / (x.points / 2);
    x.lines.clear();
    const double fraction[] = {0.2, 0.35, 0.5};
    for (int i = 0; i < 3; ++i) {
        const double point = std::floor((x.low_freq + (0.2 + 0.3 * i) * (x.high_freq - x.low_freq)) / hzppt);
        x.lines.push_back((point + fraction[i]) * hzppt);
        x.lines.push_back((point + 1 + fraction[i]) * hzppt);
        x.amplitudes.push_back(1);
        x.amplitudes.push_back(0.5 + 0.2 * i);
    }
    return x;
}

PhasingOutcome phaseFile(SpectrumSlot& slot, int fills = 0, int apod = 0) {
    PhasingSettings s; // the PHASE panel's defaults, with the zero fills and window given
    s.baseline = true;
    s.apod_first = true;
    s.fills = fills;
    s.apod = apod;
    return RunPhasing(s, {&slot, nullptr, nullptr});
}

// Five weak undecayed lines between points with noise, 135 degrees injected, at 500 kHz, an
// upward chirp 100-300 kHz at 1000 Hz/us and a 0.3 ms delay (the weak-lines case file's rule),
// read from a file and phased at the defaults. At 2^18 samples with the case's noise (285.312)
// and seed (11042) they are that file's samples (S/N 10 on the median line).
int weakLinesConstant(int log2Points, double noise, std::uint64_t seed) {
    ScratchDir dir;
    QuarnFileSpec spec;
    spec.header = chirpTransientHeader(100000, 300000, 1000, 3e-4, 500000, 1 << log2Points);
    const CaseLayout weak = WeakLinesLayout();
    double checksum = 0;
    spec.samples = CaseSamples(weak, log2Points, noise, seed, &checksum);
    if (log2Points == weak.log2Points && seed == weak.seed)
        EXPECT_EQ(std::llround(checksum), weak.checksum) << "the samples of the weak-lines case";
    SpectrumSlot slot;
    slot.in_use = 1;
    const auto path = writeQuarnFile(dir / "weak5.dat", spec);
    EXPECT_EQ(ReadQuarnFile(path.string(), slot.spectrum, false).status, 0);
    slot.spectrum.path = path.string();
    const PhasingOutcome o = phaseFile(slot);
    EXPECT_EQ(o.status, 0);
    return o.c_degrees;
}

} // namespace

// Weak lines in noise, and lines one point apart, which merge: the constant is found at the
// lengths where the search copy is the whole record and where it is a part of it. The weak-lines
// case's own noise turns its constant: the five lines read at their known frequencies give
// 137.2, and the Cramér-Rao bound of a reading that must find them is 3.1 degrees; the lines
// fitted jointly with the constant read 138.4 (C Term 138), within that bound of 135.
TEST(PhasingAtTheDefaults, WeakLinesInNoiseAndLinesOnePointApart) {
    ui::ScopedScriptedResponder popups;
    {
        SCOPED_TRACE("the weak-lines case, 2^18 samples");
        const int c = weakLinesConstant(18, 285.312, 11042);
        const double bound = ConstantBoundDegrees(CaseBoundInput(WeakLinesLayout()));
        EXPECT_NEAR(bound, 3.06, 0.01);
        EXPECT_LE(apart(c, 135), bound) << "C term " << c;
    }
    // The shortest records with zero fills and Hanning too: the fitted lines' shape follows both.
    const struct {
        int log2Points, degrees, fills = 0, apod = 0;
    } pairs[] = {{13, -60}, {13, 140, 1, 1}, {13, 25, 2}, {14, 98},  {15, -37}, {16, 175},
                 {17, -140}, {18, 0},        {19, 61},    {20, -95}, {21, 140}, {22, 25}};
    for (const auto& c : pairs) {
        SCOPED_TRACE(::testing::Message() << "three pairs one point apart, 2^" << c.log2Points << ", "
                                          << c.degrees << " degrees, " << c.fills << " zero fills, "
                                          << (c.apod ? "Hanning" : "no window"));
        ScratchDir dir;
        SpectrumSlot slot;
        ASSERT_EQ(openChirpInSlot(dir / "pairs.dat", closePairs(c.log2Points, c.degrees), slot), 0);
        const PhasingOutcome o = phaseFile(slot, c.fills, c.apod);
        ASSERT_EQ(o.status, 0);
        EXPECT_LE(apart(o.c_degrees, c.degrees), 2) << "C term " << o.c_degrees;
    }
}

// The weak lines of the case in records of 2^20 and 2^22 samples, whose search copy takes only their
// first part, with the noise grown with the square root of the length, so that the lines stand
// as clear of it in the spectrum as in the case. Their frequencies must be found from the noisy
// spectrum too, which leaves the constant of any one draw some 3 degrees (rms) from the injected
// one: each draw within 5, and 3.5 rms over the four. A copy of an eighth of the record loses
// the lines in its noise (one draw read 0).
TEST(PhasingAtTheDefaults, WeakLinesInLongRecordsKeepTheWholeRecordsSignalToNoise) {
    ui::ScopedScriptedResponder popups;
    double squares = 0;
    int draws = 0;
    const struct {
        int log2Points;
        std::uint64_t seed;
    } draws_[] = {{20, 2000}, {20, 2001}, {22, 1006}, {22, 2202}};
    for (const auto& w : draws_) {
        SCOPED_TRACE(::testing::Message() << "five weak lines in noise, 2^" << w.log2Points << ", seed " << w.seed);
        const int c =
            weakLinesConstant(w.log2Points, 285.312 * std::sqrt(std::ldexp(1.0, w.log2Points - 18)), w.seed);
        EXPECT_LE(apart(c, 135), 5) << "C term " << c;
        squares += apart(c, 135) * apart(c, 135);
        ++draws;
    }
    EXPECT_LE(std::sqrt(squares / draws), 3.5);
}

// A zero fill asked for a finer spectrum leaves the constant as it is without one: the search
// scores the copy of the record's own samples, with no window and with Hanning.
TEST(PhasingAtTheDefaults, ZeroFillsKeepTheConstantWithinTwoDegrees) {
    ui::ScopedScriptedResponder popups;
    const struct {
        Case c;
        std::vector<int> fills;
    } cases[] = {{{22, Decay::Half, Places::Between, false, 142}, {1}},
                 {{14, Decay::Full, Places::Between, false, -97}, {1, 2}}};
    for (const auto& k : cases) {
        ScratchDir dir;
        const ChirpExperiment x = experimentOf(k.c);
        for (int apod : {0, 1})
            for (int fills : k.fills) {
                SCOPED_TRACE(::testing::Message() << "2^" << k.c.log2Points << ", " << k.c.degrees << " degrees, "
                                                  << fills << " zero fills, " << (apod ? "Hanning" : "no window"));
                SpectrumSlot slot;
                ASSERT_EQ(openChirpInSlot(dir / "chirp.dat", x, slot), 0);
                const PhasingOutcome o = phaseFile(slot, fills, apod);
                ASSERT_EQ(o.status, 0);
                EXPECT_LE(apart(o.c_degrees, k.c.degrees), 2) << "C term " << o.c_degrees;
            }
    }
}

// Lines in noise at S/N 10 to 30 on the median line, at the record lengths whose search copy is
// the whole record and at those where it is a part: the constant comes from the lines of the
// spectrum shown, fitted as one or two damped lines, and stays within a few degrees of the
// injected one, as near as the noise lets any reading that must find the lines' frequencies
// (about twice the scatter of one that knows them). On points, the copy's search read 10 to 20
// degrees low at 2^17 to 2^19; three pairs one point apart read at their apexes 6 to 8 low.
TEST(PhasingAtTheDefaults, LinesInNoiseAtEveryLengthAreReadFromTheirFittedShapes) {
    ui::ScopedScriptedResponder popups;
    const struct {
        int log2Points;
        Places places;
        bool pairs;
        double signalToNoise;
        int degrees;
    } cases[] = {{13, Places::OnPoints, false, 10, -150}, {13, Places::Between, false, 10, 47},
                 {16, Places::OnPoints, false, 10, 133},  {17, Places::OnPoints, false, 10, -61},
                 {18, Places::OnPoints, false, 10, 0},    {19, Places::OnPoints, false, 10, 47},
                 {13, Places::Between, true, 30, -61},    {20, Places::Between, true, 30, 133},
                 {21, Places::Between, true, 30, -150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "2^" << c.log2Points << ", "
                                          << (c.pairs ? "three pairs one point apart"
                                              : c.places == Places::OnPoints ? "lines on points"
                                                                             : "lines between points")
                                          << ", S/N " << c.signalToNoise << ", " << c.degrees << " degrees");
        ChirpExperiment x = c.pairs ? closePairs(c.log2Points, c.degrees)
                                    : experimentOf({c.log2Points, Decay::None, c.places, false, c.degrees});
        // S/N of the median line (0.7 of the amplitude) in the spectrum: 0.7 A sqrt(N) / (2 sigma).
        x.noise = 0.7 * x.amplitude * std::sqrt(static_cast<double>(x.points)) / (2 * c.signalToNoise);
        ScratchDir dir;
        SpectrumSlot slot;
        ASSERT_EQ(openChirpInSlot(dir / "noisy.dat", x, slot), 0);
        const PhasingOutcome o = phaseFile(slot);
        ASSERT_EQ(o.status, 0);
        EXPECT_LE(apart(o.c_degrees, c.degrees), 5) << "C term " << o.c_degrees;
    }
}
