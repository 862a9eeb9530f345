// The constant phase found by a phasing run at the PHASE panel's defaults (zero DC offset, no
// window, no zero fill, GO with the extra point) on chirp transients with a known constant:
// within 2 degrees of it whatever the record's length, the lines' decay and their places, and
// within a degree of the search on the spectrum shown wherever that search is right (lines on
// points of the spectrum, or lines that die away within the record).
#include "analysis/data/quarn_reader.h"
#include "analysis/phase/absorption.h"
#include "analysis/phase/phased_transform.h"
#include "analysis/phase/phasing_run.h"
#include "analysis/phase/search_copy.h"
#include "analysis/phase/zero_order_search.h"
#include "analysis/workbench/processing/processing_chain.h"
#include "platform/runtime/popups.h"
#include "support/chirp_transient.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

using namespace testsupport;

namespace {

enum class Decay { None, ThirteenPercentLeft, Full };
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

// With zero fills the tapered spectrum comes from the spectrum shown: it is the spectrum of the
// record weighted by the falling half of a Hann window, 1/2 + cos(pi j / L) / 2 over its L data
// samples, at every point of a band that reaches both ends of the spectrum.
TEST(PhasingAtTheDefaults, TaperedBandIsTheSpectrumOfTheTaperedRecord) {
    const std::size_t L = 256;
    std::vector<float> data(L);
    for (std::size_t j = 0; j < L; ++j)
        data[j] = static_cast<float>(std::cos(0.7 * j + 0.3) * std::exp(-static_cast<double>(j) / 300.0) +
                                     0.4 * std::sin(2.1 * j));
    for (int fills : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << fills << " zero fills");
        const std::size_t N = L << fills;
        SpectrumRecord plain, tapered;
        plain.point_count = tapered.point_count = static_cast<int32_t>(N);
        plain.data.assign(N, 0.0f);
        tapered.data.assign(N, 0.0f);
        for (std::size_t j = 0; j < L; ++j) {
            plain.data[j] = data[j];
            tapered.data[j] = static_cast<float>(data[j] * (0.5 + 0.5 * std::cos(std::numbers::pi * j / L)));
        }
        ASSERT_EQ(Fourier_Transform_Phased(plain, true), 0);
        ASSERT_EQ(Fourier_Transform_Phased(tapered, true), 0);
        const std::size_t n = N / 2;
        SampleArray re, im;
        TaperedBand(plain.phase_re.data(), plain.phase_im.data(), n, fills, 0, n, re, im);
        ASSERT_EQ(re.size(), n);
        for (std::size_t k = 1; k < n; ++k) { // point 0 holds the sum and the Nyquist term
            EXPECT_NEAR(re[k], tapered.phase_re[k], 1e-2) << k;
            EXPECT_NEAR(im[k], tapered.phase_im[k], 1e-2) << k;
        }
        EXPECT_NEAR(re[0], tapered.phase_re[0], 1e-2);
    }
}
