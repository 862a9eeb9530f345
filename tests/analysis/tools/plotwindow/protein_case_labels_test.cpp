// Deconvolute on the team's shared protein spectra, with the view a user sets: each label stands
// on an isotope peak of a state, never on the tail or ripple of a taller peak, and no peak is
// labelled twice.
#include "analysis/tools/plotwindow/displayed_points.h"
#include "tests/analysis/tools/plotwindow/protein_case_spectra.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char* CaseModeName(DeconvolutionMode m) {
    switch (m) {
    case DeconvolutionMode::WellResolved:
        return "Well Resolved";
    case DeconvolutionMode::Mixed:
        return "Mixed";
    case DeconvolutionMode::PoorlyResolved:
        return "Poorly Resolved";
    }
    return "";
}

constexpr DeconvolutionMode kCaseModes[] = {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed,
                                        DeconvolutionMode::PoorlyResolved};

LabelTally RunCaseMode(const DisplayedPoints& d, DeconvolutionMode mode, const std::vector<CaseProtein>& proteins) {
    DeconvolutionSettings s;
    s.mode = mode;
    s.maxMassKDa = 80;
    const auto res = DeconvolveDisplayed(d.x, d.y, s);
    EXPECT_TRUE(res.error.empty()) << res.error;
    const LabelTally t = TallyLabels(res, proteins);
    std::printf("%s: %d right (%d states), %d tails, %d doubles, %d at another charge\n", CaseModeName(mode),
                t.right, t.states, t.tails, t.doubles, t.otherCharge);
    return t;
}

} // namespace

// A 56 kDa protein at 29+ to 62+ on a 2^22-sample record without a window, its lines decayed to
// about a quarter at the record's end: their Lorentzian skirts and truncation ripples stand far
// above the noise beside the tall isotope peaks.
TEST(ProteinCaseLabels, NoLabelOnTheSkirtsOfDecayingLines) {
    const CaseSpectrum c{"fusion-56k-2p22-no-window.f32", 300000, 0, {{{2442, 3817, 675, 811, 25}, 56374.12063211435, 29, 62}}};
    const SpectrumRecord r = LoadCaseSpectrum(c);
    ASSERT_GT(r.point_count, 0);
    const auto [first, last] = ShownRange(r, 400, 2000);
    const DisplayedPoints d = BuildDisplayedPoints(r, first, last);
    for (const DeconvolutionMode mode : kCaseModes) {
        const LabelTally t = RunCaseMode(d, mode, c.proteins);
        EXPECT_EQ(t.tails, 0) << CaseModeName(mode) << "\n" << t.detail;
        EXPECT_EQ(t.doubles, 0) << CaseModeName(mode) << "\n" << t.detail;
        EXPECT_GE(t.right, 3) << CaseModeName(mode);
    }
}

// Three proteins of 14-27 kDa, 2^21 samples without a window and one zero fill: one label a peak.
TEST(ProteinCaseLabels, OnePeakOneLabel) {
    const CaseSpectrum c{"three-proteins-2p21-fill1.f32",
                         200000,
                         1,
                         {{{1205, 1848, 318, 365, 8}, 26869.35859693116, 16, 38},
                          {{1248, 2030, 328, 328, 1}, 26893.197154892183, 14, 32},
                          {{613, 959, 193, 185, 10}, 14303.877403300128, 8, 22}}};
    const SpectrumRecord r = LoadCaseSpectrum(c);
    ASSERT_GT(r.point_count, 0);
    const DisplayedPoints d = BuildDisplayedPoints(r, 563548, 1878540);
    std::printf("view %.2f to %.2f m/z\n", d.x.back(), d.x.front());
    for (const DeconvolutionMode mode : kCaseModes) {
        const LabelTally t = RunCaseMode(d, mode, c.proteins);
        EXPECT_EQ(t.doubles, 0) << CaseModeName(mode) << "\n" << t.detail;
        EXPECT_EQ(t.tails, 0) << CaseModeName(mode) << "\n" << t.detail;
    }
}

// Proteins of other sizes on records of other lengths, decays, windows and zero fills, their white
// noise set for an apex S/N of about 300 (the transient's noise deviation against the tallest
// line's height in the spectrum): every label stands on an isotope peak of a state, none on the
// skirt of a line cut off at the record's end, and no peak is labelled twice; a Hann window's
// lines, which have no such skirt, keep their labels.
TEST(ProteinCaseLabels, NoLabelOnSkirtsOfCutOffLinesOfOtherRecords) {
    struct Case {
        const char* what;
        double mass;
        int first, last;
        int samples;
        bool hann;
        int zeroFills;
        double remaining; // of each line's amplitude at the record's end
        std::size_t least; // labels on states at their charge, in each mode
    };
    const Case cases[] = {
        {"31 kDa, 2^21, no window, decayed to 1/4", 31000, 18, 30, 1 << 21, false, 0, 0.25, 4},
        {"12 kDa, 2^19, no window, undecayed, two zero fills", 12000, 8, 15, 1 << 19, false, 2, 0.98, 4},
        {"22 kDa, 2^20, no window, decayed to 1/3, one zero fill", 22000, 14, 24, 1 << 20, false, 1, 0.33, 4},
        {"22 kDa, 2^20, Hann, decayed to 1/3, one zero fill", 22000, 14, 24, 1 << 20, true, 1, 0.33, 4},
    };
    for (const Case& c : cases) {
        TransformSpec spec;
        spec.samples = c.samples;
        spec.hann = c.hann;
        spec.zeroFills = c.zeroFills;
        const double record = c.samples / (2 * spec.bandwidth);
        spec.decay = record / -std::log(c.remaining);
        // The tallest line's height in the spectrum against the noise's there.
        const double kept = spec.decay * 2 * spec.bandwidth * (1 - c.remaining) * (c.hann ? 0.5 : 1.0);
        spec.noise = 0.5 * kept / (300 * std::sqrt(0.5 * c.samples * (c.hann ? 0.375 : 1.0)));
        spec.reachBins = 30000;
        spec.seed = 7;
        const AveragineComposition atoms = AveragineAtoms(c.mass);
        const auto lines = ProteinLines(atoms, c.first, c.last, 1.0);
        const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
        double low = 1e9, high = 0;
        for (const TransientLine& l : lines) {
            low = std::min(low, l.mz);
            high = std::max(high, l.mz);
        }
        const auto [first, last] = ShownRange(r, low - 5, high + 5);
        const DisplayedPoints d = BuildDisplayedPoints(r, first, last);
        const std::vector<CaseProtein> proteins = {{atoms, MonoisotopicMass(atoms), c.first, c.last}};
        for (const DeconvolutionMode mode : kCaseModes) {
            std::printf("%s, ", c.what);
            const LabelTally t = RunCaseMode(d, mode, proteins);
            EXPECT_EQ(t.tails, 0) << c.what << ", " << CaseModeName(mode) << "\n" << t.detail;
            EXPECT_EQ(t.doubles, 0) << c.what << ", " << CaseModeName(mode) << "\n" << t.detail;
            EXPECT_GE(static_cast<std::size_t>(t.right), c.least) << c.what << ", " << CaseModeName(mode);
        }
    }
}
