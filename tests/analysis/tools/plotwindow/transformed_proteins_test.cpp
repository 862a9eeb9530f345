// Charge & Mass and Deconvolute on the transformed spectra of proteins: each state's exact
// isotope pattern as decaying lines of a transient with white noise, through a window (or none),
// one zero fill and the transform, so that peaks have the tails, ripples and noisy flanks of a
// real spectrum, and a tall peak's base spans many points.
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "analysis/tools/thrash/cluster_model.h"
#include "tests/support/case_spectrum_file.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

DisplayedPoints Around(const SpectrumRecord& r, double lowMz, double highMz) {
    const auto [first, last] = ShownRange(r, lowMz, highMz);
    return BuildDisplayedPoints(r, first, last);
}

// The m/z of the tallest line of a protein's state of charge z.
double ApexMz(const std::vector<TransientLine>& lines, double mass, int z) {
    const TransientLine* best = nullptr;
    for (const TransientLine& l : lines)
        if (std::fabs((l.mz - kProtonMass) * z - mass) < 0.02 * mass + 30 && (!best || l.amplitude > best->amplitude))
            best = &l;
    return best ? best->mz : 0;
}

// Each label of `res` at the protein's mass (within 1 %), no charge labelled twice, and at
// least `least` labels.
void ExpectEachStateLabelledOnceAt(const DeconvolutionResult& res, double mass, std::size_t least) {
    std::vector<int> charges;
    for (const ClusterLabel& l : res.labels) {
        EXPECT_NEAR((l.mz - kChargeProtonMass) * l.charge, mass, 0.01 * mass) << ChargeLabelText(l.mz, l.charge);
        charges.push_back(l.charge);
    }
    std::sort(charges.begin(), charges.end());
    EXPECT_EQ(std::adjacent_find(charges.begin(), charges.end()), charges.end())
        << res.labels.size() << " labels, a state labelled twice";
    EXPECT_GE(charges.size(), least);
}

} // namespace

// Tall states of charge 1 to 32, on long records where a tall peak's flank carries bumps of
// noise above the threshold a few points from its top, and without a window, where the flank
// carries the transform's ripples: the charge found is the state's and no "charge above 32" is
// said of it.
TEST(TransformedProteins, ChargeAndMassOnTallStatesUpTo32) {
    struct Case {
        int samples;
        bool hann;
        double noise;
        double mass;
        int first, last;
    };
    const Case cases[] = {{1 << 21, true, 0.04, 8560, 6, 12},
                          {1 << 21, true, 0.04, 20000, 14, 26},
                          {1 << 19, false, 0.004, 8560, 6, 12}};
    int wrong = 0, states = 0;
    std::string detail;
    for (const Case& c : cases) {
        TransformSpec spec;
        spec.samples = c.samples;
        spec.hann = c.hann;
        spec.noise = c.noise;
        spec.reachBins = c.hann ? 1500 : 6000;
        const auto lines = ProteinLines(AveragineAtoms(c.mass), c.first, c.last, 1.0);
        const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
        for (int z = c.first; z <= c.last; ++z) {
            const double apex = ApexMz(lines, c.mass, z);
            const auto d = Around(r, apex - 1.5, apex + 1.5);
            const auto cm = ChargeAndMass(d.x, d.y);
            ++states;
            if (cm.charge != z || cm.aboveCandidates) {
                ++wrong;
                detail += std::to_string(c.samples) + (c.hann ? " Hann " : " no window ") +
                          std::to_string(c.mass) + " Da " + std::to_string(z) + "+: " + ChargeAndMassLabel(cm) +
                          "\n";
            }
        }
    }
    EXPECT_EQ(wrong, 0) << wrong << " of " << states << "\n" << detail;
}

// States of charge 33 to 40 over noise: the isotope scores would pick a sub-multiple (32+ for
// 33+, z/2 above); the label says the charge lies above the candidates. A display with nothing
// above its threshold, or no charge scoring above 0, gets no mass either.
TEST(TransformedProteins, ChargeAndMassSaysWhenTheStateIsAbove32) {
    TransformSpec spec;
    spec.noise = 0.01;
    const double mass = 45000;
    const auto lines = ProteinLines(AveragineAtoms(mass), 33, 40, 1.0);
    const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
    for (int z = 33; z <= 40; ++z) {
        const double apex = ApexMz(lines, mass, z);
        const auto d = Around(r, apex - 1.5, apex + 1.5);
        EXPECT_EQ(ChargeAndMassLabel(ChargeAndMass(d.x, d.y)), "charge above 32 not determined") << z << "+";
    }
    const std::vector<double> x = {1002, 1001, 1000};
    const std::vector<float> flat(3, 0.0f);
    const auto none = ChargeAndMass(x, flat);
    EXPECT_EQ(none.charge, -1);
    EXPECT_EQ(ChargeAndMassLabel(none), "charge not determined");
    ChargeAndMassResult unscored = none;
    unscored.charge = 0;
    EXPECT_EQ(ChargeAndMassLabel(unscored), "charge not determined");
}

// A 66 kDa protein at 40+ to 60+, its isotopes resolved: the isotope-spacing modes leave each
// state in view unlabelled (the best candidate would be z/2 or z/3, at 33 or 22 kDa) and say
// how many; the charge-ladder mode labels them at their mass.
TEST(TransformedProteins, DeconvoluteLeavesStatesAbove32Unlabelled) {
    TransformSpec spec;
    spec.noise = 0.01;
    const double mass = 66000;
    const auto lines = ProteinLines(AveragineAtoms(mass), 40, 60, 1.0);
    const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
    const double low = 1150, high = 1300;
    int inView = 0;
    for (int z = 40; z <= 60; ++z) {
        const double apex = ApexMz(lines, mass, z);
        inView += apex > low + 1 && apex < high - 1;
    }
    const auto d = Around(r, low, high);
    for (const auto mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
        DeconvolutionSettings st;
        st.mode = mode;
        const auto res = DeconvolveDisplayed(d.x, d.y, st);
        for (const ClusterLabel& l : res.labels)
            ADD_FAILURE() << "labelled " << ChargeLabelText(l.mz, l.charge) << " in mode " << static_cast<int>(mode);
        EXPECT_EQ(res.statesAboveCandidates, inView) << static_cast<int>(mode);
        EXPECT_EQ(StatesAboveCandidatesNote(res).rfind(std::to_string(inView) + " clusters were left unlabelled", 0),
                  0u);
    }
    DeconvolutionSettings ladder;
    ladder.mode = DeconvolutionMode::PoorlyResolved;
    ladder.maxMassKDa = 80;
    const auto res = DeconvolveDisplayed(d.x, d.y, ladder);
    EXPECT_GE(static_cast<int>(res.labels.size()), inView - 1);
    for (const ClusterLabel& l : res.labels)
        EXPECT_NEAR((l.mz - kChargeProtonMass) * l.charge, mass, 40) << l.charge;
    EXPECT_EQ(res.statesAboveCandidates, 0);
}

// On a 2^21-point record without a window, zero-filled or not, a tall peak's base spans far more
// than 32 points, with the noise's bumps on its flanks: no cluster starts on the flank of
// a labelled peak, in any mode: the seven states of the protein get seven labels, at its mass.
TEST(TransformedProteins, OnePeakOneLabel) {
    const double mass = 8560;
    const auto lines = ProteinLines(AveragineAtoms(mass), 6, 12, 1.0);
    for (const int zeroFills : {1, 0}) {
        TransformSpec spec;
        spec.noise = 0.01;
        spec.hann = false;
        spec.reachBins = 3000;
        spec.zeroFills = zeroFills;
        const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
        const auto d = Around(r, 700, 1450);
        const int n = static_cast<int>(d.y.size());
        const int tallest = static_cast<int>(std::max_element(d.y.begin(), d.y.end()) - d.y.begin());
        const auto [bl, br] = find_peak(n, d.y, tallest, n, 2, 0.05f * d.y[tallest]);
        ASSERT_GT(br - bl, 32) << "the tallest peak's base is to span more than 32 points";
        for (const auto mode :
             {DeconvolutionMode::WellResolved, DeconvolutionMode::PoorlyResolved, DeconvolutionMode::Mixed}) {
            SCOPED_TRACE(std::to_string(zeroFills) + " zero fill(s), mode " + std::to_string(static_cast<int>(mode)));
            DeconvolutionSettings st;
            st.mode = mode;
            const auto res = DeconvolveDisplayed(d.x, d.y, st);
            EXPECT_EQ(res.labels.size(), 7u);
            for (std::size_t a = 0; a < res.labels.size(); ++a) {
                const ClusterLabel& la = res.labels[a];
                EXPECT_NEAR((la.mz - kChargeProtonMass) * la.charge, mass, 0.05 * mass) << ChargeLabelText(la.mz, la.charge);
                for (std::size_t b = a + 1; b < res.labels.size(); ++b) {
                    // Two labels on one peak: nothing between them falls below half the lower one.
                    const ClusterLabel& lb = res.labels[b];
                    const auto ia = std::find(d.x.begin(), d.x.end(), la.mz) - d.x.begin();
                    const auto ib = std::find(d.x.begin(), d.x.end(), lb.mz) - d.x.begin();
                    float valley = std::min(la.intensity, lb.intensity);
                    const float lower = valley;
                    for (auto k = std::min(ia, ib); k <= std::max(ia, ib); ++k)
                        valley = std::min(valley, d.y[k]);
                    EXPECT_LT(valley, 0.5f * lower)
                        << ChargeLabelText(la.mz, la.charge) << " and " << ChargeLabelText(lb.mz, lb.charge);
                }
            }
        }
    }
}

// The charge ladder scores a charge and its multiples alike when the rungs between add nothing:
// rungs of noise about the threshold (a 12 kDa protein's states were labelled at twice their
// charge) or rungs of states already labelled (the states at the ends of a 50 kDa envelope were
// labelled at half theirs, one of them twice). Each label stands at the protein's mass, no state
// is labelled twice, and at most one state (an end of the envelope, whose rungs all lie on
// states already given to clusters) goes unlabelled.
TEST(TransformedProteins, PoorlyResolvedLabelsEachStateAtItsCharge) {
    struct Case {
        double mass;
        int first, last;
        int zeroFills;
        double low, high;
    };
    const Case cases[] = {{12000, 8, 15, 0, 780, 1520}, {50000, 38, 58, 1, 850, 1330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mass)) + " Da");
        TransformSpec spec;
        spec.noise = 0.01;
        spec.zeroFills = c.zeroFills;
        spec.reachBins = 1500;
        const auto lines = ProteinLines(AveragineAtoms(c.mass), c.first, c.last, 1.0);
        const auto d = Around(MakeTransformSpectrum(spec, lines), c.low, c.high);
        DeconvolutionSettings st;
        st.mode = DeconvolutionMode::PoorlyResolved;
        st.maxMassKDa = 80;
        const auto res = DeconvolveDisplayed(d.x, d.y, st);
        std::vector<int> labelled;
        for (const ClusterLabel& l : res.labels) {
            EXPECT_NEAR((l.mz - kChargeProtonMass) * l.charge, c.mass, 0.02 * c.mass) << ChargeLabelText(l.mz, l.charge);
            labelled.push_back(l.charge);
        }
        std::sort(labelled.begin(), labelled.end());
        EXPECT_EQ(std::adjacent_find(labelled.begin(), labelled.end()), labelled.end()) << "a state labelled twice";
        EXPECT_GE(static_cast<int>(labelled.size()), c.last - c.first);
    }
}

// The note counts the states left unlabelled for lying above 32+, not bumps: on long records
// the noise has tops a few deviations high with bumps beside them at some spacing or other, and
// a weak bump between two isotope peaks of a tall state reads as half their spacing. The
// ubiquitin-like chain (6+ to 13+, nothing above 32+) gets no note in either mode, at either
// record length; the 30 kDa protein (22+ to 38+) counts its six states above 32+, each left
// unlabelled and none labelled at a fraction of its charge.
TEST(TransformedProteins, UnlabelledNoteCountsStatesNotNoise) {
    struct Case {
        double mass;
        int first, last, samples;
        double low, high;
    };
    const Case cases[] = {{8560, 6, 13, 1 << 20, 533.93, 1601.78},
                          {8560, 6, 13, 1 << 21, 533.93, 1601.78},
                          {30000, 22, 38, 1 << 21, 700, 1450},
                          {50000, 38, 58, 1 << 21, 850, 1330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mass)) + " Da, " + std::to_string(c.samples) + " points");
        TransformSpec spec;
        spec.samples = c.samples;
        spec.noise = 0.01;
        const auto lines = ProteinLines(AveragineAtoms(c.mass), c.first, c.last, 1.0);
        const auto d = Around(MakeTransformSpectrum(spec, lines), c.low, c.high);
        std::vector<double> aboveApex;
        for (int z = std::max(c.first, kMaxCandidateCharge + 1); z <= c.last; ++z) {
            const double apex = ApexMz(lines, c.mass, z);
            if (apex > c.low + 1 && apex < c.high - 1)
                aboveApex.push_back(apex);
        }
        for (const auto mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
            SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)));
            DeconvolutionSettings st;
            st.mode = mode;
            const auto res = DeconvolveDisplayed(d.x, d.y, st);
            EXPECT_EQ(res.statesAboveCandidates, static_cast<int>(aboveApex.size()));
            EXPECT_EQ(StatesAboveCandidatesNote(res).empty(), aboveApex.empty()) << StatesAboveCandidatesNote(res);
            for (const ClusterLabel& l : res.labels)
                for (double apex : aboveApex)
                    EXPECT_GT(std::fabs(l.mz - apex), 0.4) << "labelled " << ChargeLabelText(l.mz, l.charge);
        }
    }
}

// A zoom typed in m/z, or dragged, starts between two data points. The masses read from the
// display are those of the samples shown, wherever between two points the range starts: Charge
// & Mass and every deconvolution mode give the labels, masses and mass spectrum of the range
// that starts on the point itself (a quarter of a point's shift moved a 6+ label by 0.008 Da).
TEST(TransformedProteins, MassesDoNotMoveWithTheZoomBetweenPoints) {
    TransformSpec spec;
    spec.samples = 1 << 20;
    const auto lines = ProteinLines(AveragineAtoms(8560), 6, 12, 1.0);
    const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
    const auto [first, last] = ShownRange(r, 700, 1500);
    const auto whole = BuildDisplayedPoints(r, first, last);
    for (const double shift : {0.27, 0.5, 0.93}) {
        SCOPED_TRACE("range starting " + std::to_string(shift) + " of a point on");
        const auto d = BuildDisplayedPoints(r, first + shift, last + shift);
        ASSERT_EQ(d.y, whole.y);
        EXPECT_EQ(d.x, whole.x);
        EXPECT_EQ(ChargeAndMassLabel(ChargeAndMass(d.x, d.y)), ChargeAndMassLabel(ChargeAndMass(whole.x, whole.y)));
        for (const auto mode :
             {DeconvolutionMode::WellResolved, DeconvolutionMode::PoorlyResolved, DeconvolutionMode::Mixed}) {
            DeconvolutionSettings st;
            st.mode = mode;
            const auto a = DeconvolveDisplayed(d.x, d.y, st);
            const auto b = DeconvolveDisplayed(whole.x, whole.y, st);
            ASSERT_EQ(a.labels.size(), b.labels.size()) << static_cast<int>(mode);
            for (std::size_t k = 0; k < a.labels.size(); ++k)
                EXPECT_EQ(ChargeLabelText(a.labels[k].mz, a.labels[k].charge),
                          ChargeLabelText(b.labels[k].mz, b.labels[k].charge));
            EXPECT_EQ(a.masses, b.masses) << static_cast<int>(mode);
        }
    }
}

// Two chains whose states interleave (the longer chain's 11+ beside the shorter one's 10+), in
// noise, at either record length: every label stands at one chain's mass, none at a multiple.
TEST(TransformedProteins, PoorlyResolvedLabelsEachChainOfAMixtureAtItsCharges) {
    const double light = 8559.6167, heavy = 9432.0155;
    // Each chain's states as a bell over the charge, centred between 9+ and 10+.
    std::vector<TransientLine> lines;
    auto addChain = [&](double mass, int first, int last, double scale) {
        for (int z = first; z <= last; ++z) {
            const auto state = ProteinLines(AveragineAtoms(mass), z, z, scale * std::exp(-std::pow((z - 9.5) / 2.5, 2)));
            lines.insert(lines.end(), state.begin(), state.end());
        }
    };
    addChain(light, 6, 12, 1.0);
    addChain(heavy, 7, 13, 0.8);
    for (const int samples : {1 << 20, 1 << 21}) {
        SCOPED_TRACE(std::to_string(samples) + " points");
        TransformSpec spec;
        spec.samples = samples;
        spec.noise = 0.01;
        spec.reachBins = 1500;
        const auto d = Around(MakeTransformSpectrum(spec, lines), 533.93, 1601.78);
        DeconvolutionSettings st;
        st.mode = DeconvolutionMode::PoorlyResolved;
        const auto res = DeconvolveDisplayed(d.x, d.y, st);
        for (const ClusterLabel& l : res.labels) {
            const double m = (l.mz - kChargeProtonMass) * l.charge;
            EXPECT_TRUE(std::fabs(m - light) < 0.01 * light || std::fabs(m - heavy) < 0.01 * heavy)
                << ChargeLabelText(l.mz, l.charge);
        }
    }
}

// The charge ladder at the record lengths from 2^20 to 2^22 points, the tallest state 30 and
// 100 times the noise, over the whole view of m/z 400-1600 the program opens: on the longer
// records a rung between two states reads the tallest of more noise points within the mass
// accuracy, a little above the threshold, and the ladders of multiples of a state's charge,
// stepping on every state and on the rungs of noise between them down to the lowest m/z shown,
// outscored the state's own (at 2^22 points the 9+ state was taken for 27+ and no state was
// labelled at all; with 9+ labelled, 10+ was taken for 40+ and left out). Each length labels the
// tall states (the weak ones at the ends of the envelope show too few isotope peaks above the
// noise at S/N 30), each at the protein's mass.
TEST(TransformedProteins, PoorlyResolvedHoldsAtEveryRecordLength) {
    const double mass = 8560;
    const auto lines = ProteinLines(AveragineAtoms(mass), 6, 12, 1.0);
    for (const int samples : {1 << 20, 1 << 21, 1 << 22}) {
        for (const double signalToNoise : {30.0, 100.0}) {
            SCOPED_TRACE(std::to_string(samples) + " points, S/N " + std::to_string(signalToNoise));
            TransformSpec spec;
            spec.samples = samples;
            spec.decay = 12; // the lines keep half their height to the end of the longest record
            // The tallest line's magnitude through the Hann window, a quarter of the samples,
            // over the noise's, sqrt(0.375 x samples) times the noise of a sample.
            spec.noise = std::sqrt(samples / 0.375) / 4 / signalToNoise;
            spec.reachBins = 1500;
            const auto d = Around(MakeTransformSpectrum(spec, lines), 400, 1600);
            DeconvolutionSettings st;
            st.mode = DeconvolutionMode::PoorlyResolved;
            const auto res = DeconvolveDisplayed(d.x, d.y, st);
            for (const ClusterLabel& l : res.labels)
                EXPECT_NEAR((l.mz - kChargeProtonMass) * l.charge, mass, 0.01 * mass) << ChargeLabelText(l.mz, l.charge);
            EXPECT_GE(res.labels.size(), 4u);
        }
    }
}

// Lines that do not decay within the record, transformed without a window: each peak is a sinc
// whose sidelobes (the k-th about 1/(pi(k+1/2)) of the top, nulls 2^zeroFills points apart)
// rise above the threshold again past the first null, at 8-20 % of a tall peak, with the noise
// on them. None of them starts a cluster of its own: at S/N 30 and 100, the noise grown with the
// record as a transient's does, no mode labels a peak's sidelobe (a label of the same charge
// within half an isotope spacing of another), and the charge ladder labels each state once, at
// the protein's mass (at 2^18 points, where an isotope spacing of the 12+ state is 9 natural bins,
// only the former). Hann, whose sidelobes stay under the noise, is the control.
TEST(TransformedProteins, SidelobesOfUndecayedLinesStartNoCluster) {
    struct Case {
        int samples;
        bool hann;
        int zeroFills;
    };
    const Case cases[] = {{1 << 20, false, 0}, {1 << 20, false, 1}, {1 << 20, false, 2},
                          {1 << 20, true, 1},  {1 << 18, false, 1}, {1 << 18, false, 2}};
    const double mass = 8560;
    const auto lines = ProteinLines(AveragineAtoms(mass), 6, 12, 1.0);
    for (const Case& c : cases) {
        for (const double signalToNoise : {30.0, 100.0}) {
            TransformSpec spec;
            spec.samples = c.samples;
            spec.hann = c.hann;
            spec.zeroFills = c.zeroFills;
            spec.decay = 1e9; // no decay
            // The tallest line's magnitude (half the samples, a quarter through Hann) over the
            // noise's (sqrt(samples), sqrt(0.375 samples) through Hann).
            spec.noise = c.hann ? std::sqrt(c.samples / 0.375) / 4 / signalToNoise
                                : std::sqrt(static_cast<double>(c.samples)) / 2 / signalToNoise;
            spec.reachBins = c.hann ? 1500 : 3000 << c.zeroFills;
            const auto d = Around(MakeTransformSpectrum(spec, lines), 400, 1600);
            for (const auto mode :
                 {DeconvolutionMode::PoorlyResolved, DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
                SCOPED_TRACE(std::to_string(c.samples) + " points, " + (c.hann ? "Hann, " : "no window, ") +
                             std::to_string(c.zeroFills) + " zero fill(s), S/N " + std::to_string(signalToNoise) +
                             ", mode " + std::to_string(static_cast<int>(mode)));
                DeconvolutionSettings st;
                st.mode = mode;
                const auto res = DeconvolveDisplayed(d.x, d.y, st);
                for (std::size_t a = 0; a < res.labels.size(); ++a)
                    for (std::size_t b = a + 1; b < res.labels.size(); ++b) {
                        const ClusterLabel &la = res.labels[a], &lb = res.labels[b];
                        EXPECT_FALSE(la.charge == lb.charge &&
                                     std::fabs(la.mz - lb.mz) < 0.5 * kIsotopePeakSpacing / la.charge)
                            << "a sidelobe labelled: " << ChargeLabelText(la.mz, la.charge) << " at m/z " << la.mz
                            << " and " << lb.mz;
                    }
                if (mode != DeconvolutionMode::PoorlyResolved || c.samples < (1 << 20))
                    continue;
                ExpectEachStateLabelledOnceAt(res, mass, 4);
            }
        }
    }
}

// Records too short to resolve a state's isotope peaks (their spacing 1.00335/z under the
// width of the peak at half its height) show one envelope per state, with noise and the
// window's ripples on its flanks: the charge cannot be read from the isotope spacing there, and
// Charge & Mass says so rather than label a mass at a charge the envelope's shape suggests.
// Where the record resolves the isotope peaks, the state's charge and mass come out as before,
// or the note for a charge above 32. The isotope-spacing deconvolutions leave such envelopes
// unlabelled too (at 2^16 points they labelled the 8.56 kDa protein 7844 Da at 11+). The noise
// grows with the record as a transient's does.
TEST(TransformedProteins, ChargeAndMassOnUnresolvedIsotopes) {
    struct Case {
        double mass;
        int first, last;
        double low, high; // the display
        int samples;
        bool resolved;
    };
    const Case cases[] = {
        {8560, 7, 12, 600, 1300, 1 << 15, false}, {8560, 7, 12, 600, 1300, 1 << 16, false},
        {8560, 7, 12, 600, 1300, 1 << 17, true}, {8560, 7, 12, 600, 1300, 1 << 18, true},
        {8560, 7, 12, 600, 1300, 1 << 19, true},  {8560, 7, 12, 600, 1300, 1 << 20, true},
        {50000, 34, 44, 1100, 1500, 1 << 19, false}, {50000, 34, 44, 1100, 1500, 1 << 20, true},
    };
    for (const Case& c : cases) {
        const auto lines = ProteinLines(AveragineAtoms(c.mass), c.first, c.last, 1.0);
        for (const double signalToNoise : {30.0, 100.0}) {
            TransformSpec spec;
            spec.samples = c.samples;
            spec.noise = std::sqrt(c.samples / 0.375) / 4 / signalToNoise;
            spec.reachBins = 1500;
            const auto d = Around(MakeTransformSpectrum(spec, lines), c.low, c.high);
            const auto cm = ChargeAndMass(d.x, d.y);
            const std::string label = ChargeAndMassLabel(cm);
            SCOPED_TRACE(std::to_string(c.mass) + " Da, " + std::to_string(c.samples) + " points, S/N " +
                         std::to_string(signalToNoise) + ": " + label);
            if (!c.resolved) {
                EXPECT_EQ(label, "charge not determined");
            } else if (c.last > kMaxCandidateCharge) {
                EXPECT_EQ(label, "charge above 32 not determined");
            } else {
                ASSERT_GT(cm.charge, 0);
                EXPECT_EQ(label, ChargeLabelText(cm.mz, cm.charge));
                EXPECT_NEAR(cm.mass, c.mass, 0.01 * c.mass);
            }
            if (c.samples == 1 << 16) {
                for (const auto mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
                    DeconvolutionSettings st;
                    st.mode = mode;
                    for (const ClusterLabel& l : DeconvolveDisplayed(d.x, d.y, st).labels)
                        EXPECT_NEAR((l.mz - kChargeProtonMass) * l.charge, c.mass, 0.01 * c.mass)
                            << static_cast<int>(mode) << ": " << ChargeLabelText(l.mz, l.charge);
                }
            }
        }
    }
}

// The charge ladder labels each state once, at the protein's mass, on the shorter records too,
// Hann-windowed lines and undecayed lines through no window, at S/N 30 and 100. At 2^19 points
// through Hann the 6+ end state, whose own ladder steps on states already taken, scored higher
// at 5+ on rungs of noise and was labelled twice (5+ at 1427.40, then 6+ at 1426.73 beside the
// peaks the 5+ walk left); undecayed at 2^18 points the valleys between a state's isotope peaks
// and its weak outermost peaks stand above the threshold, and each started the state again at
// its own charge, a few Da light (up to 15 labels for 7 states).
TEST(TransformedProteins, PoorlyResolvedLabelsEachStateOnceOnShorterRecords) {
    struct Case {
        int samples;
        bool hann;
        int zeroFills;
        std::vector<double> signalToNoise;
    };
    const Case cases[] = {{1 << 18, false, 1, {30, 100}}, {1 << 18, false, 2, {30, 100}},
                          {1 << 18, true, 1, {100}},      {1 << 19, true, 1, {30, 100}},
                          {1 << 19, false, 2, {30, 100}}, {1 << 20, true, 1, {30, 100}},
                          {1 << 20, false, 1, {30, 100}}};
    const double mass = 8560;
    const auto lines = ProteinLines(AveragineAtoms(mass), 6, 12, 1.0);
    for (const Case& c : cases) {
        for (const double signalToNoise : c.signalToNoise) {
            SCOPED_TRACE(std::to_string(c.samples) + " points, " + (c.hann ? "Hann, " : "no window, ") +
                         std::to_string(c.zeroFills) + " zero fill(s), S/N " + std::to_string(signalToNoise));
            TransformSpec spec;
            spec.samples = c.samples;
            spec.hann = c.hann;
            spec.zeroFills = c.zeroFills;
            spec.decay = c.hann ? 12 : 1e9;
            spec.noise = c.hann ? std::sqrt(c.samples / 0.375) / 4 / signalToNoise
                                : std::sqrt(static_cast<double>(c.samples)) / 2 / signalToNoise;
            spec.reachBins = c.hann ? 1500 : 3000 << c.zeroFills;
            const auto d = Around(MakeTransformSpectrum(spec, lines), 400, 1600);
            DeconvolutionSettings st;
            st.mode = DeconvolutionMode::PoorlyResolved;
            const auto res = DeconvolveDisplayed(d.x, d.y, st);
            ExpectEachStateLabelledOnceAt(res, mass, 6);
        }
    }
}

// Charge & Mass where the spacing of the two tops beside the apex, a few points apart, reads the
// charge a charge or two off: on the shared spectra a 5+ state of a short record read 7+, a 32+
// 30+ and two 33+ states 32+ (a mass 1.7 kDa light). The whole cluster's spacing reads each.
TEST(TransformedProteins, ChargeAndMassReadsTheWholeCluster) {
    struct Check {
        const char* file;
        double low, high;
        std::string label; // the label's end
    };
    const Check checks[] = {{"short-hann-2p17.f32", 1235.398943, 1245.22223, "(5+)"},
                            {"helix-33k-2p19.f32", 1045.154753, 1048.726536, "(32+)"},
                            {"helix-33k-2p19.f32", 1013.51392, 1016.977468, "charge above 32 not determined"},
                            {"fusion-56k-2p22-no-window.f32", 1708.069149, 1712.745942,
                             "charge above 32 not determined"}};
    for (const Check& c : checks) {
        std::string error;
        const SpectrumRecord r = LoadCaseSpectrum(std::string("plot-tools-round4/") + c.file, {}, error);
        ASSERT_EQ(error, "");
        const auto d = Around(r, c.low, c.high);
        const std::string label = ChargeAndMassLabel(ChargeAndMass(d.x, d.y));
        const bool ends = label.size() >= c.label.size() &&
                          label.compare(label.size() - c.label.size(), c.label.size(), c.label) == 0;
        EXPECT_TRUE(ends) << c.file << " " << c.low << ": " << label;
    }
}

// States of 28-38+ of a 33 kDa protein on a record of 2^19 samples through Hann without zero
// fills, isotope peaks 2.6-3.5 points apart over noise: no wrong charge (three before: 27+, 28+
// and 29+ for 28+ to 30+), and the charge of each state it can tell.
TEST(TransformedProteins, ChargeAndMassNeverAWrongCharge) {
    TransformSpec spec;
    spec.samples = 1 << 19;
    spec.zeroFills = 0;
    spec.noise = 0.02;
    spec.reachBins = 1500;
    const AveragineComposition atoms = NearAveragine(33000, 2, 1, -1);
    const auto lines = ProteinLines(atoms, 28, 38, 1.0);
    const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
    const double mass = MonoisotopicMass(atoms);
    int right = 0;
    for (int z = 28; z <= 38; ++z) {
        const double apex = ApexMz(lines, mass, z);
        const auto d = Around(r, apex - 1.75, apex + 1.75);
        const ChargeAndMassResult cm = ChargeAndMass(d.x, d.y);
        const std::string label = ChargeAndMassLabel(cm);
        if (label == "charge not determined")
            continue;
        if (z > kMaxCandidateCharge ? label == "charge above 32 not determined" : cm.charge == z)
            ++right;
        else
            ADD_FAILURE() << z << "+ labelled " << label;
    }
    EXPECT_GE(right, 9);
}
