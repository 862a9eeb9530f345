// Poorly Resolved Isotopic Peaks with proteins heavier than the Upper Mass Limit: the charges
// scored stop at limit / m/z + 1, so such a protein's states are labelled at a half, a third or
// a smaller part of their charge. The run says so and how to raise the limit.
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/mass_limit_ladder.h"
#include "analysis/tools/plotwindow/plot_deconvolution.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <string>

namespace {

DeconvolutionResult PoorlyResolvedWithLimit(const DisplayedPoints& d, double limitKDa) {
    DeconvolutionSettings st;
    st.mode = DeconvolutionMode::PoorlyResolved;
    st.maxMassKDa = limitKDa;
    return DeconvolveDisplayed(d.x, d.y, st);
}

DisplayedPoints MassLimitView(double mass, int first, int last, unsigned seed) {
    TransformSpec spec;
    spec.samples = 1 << 19;
    spec.noise = 0.01;
    spec.zeroFills = 1;
    spec.reachBins = 1500;
    spec.seed = seed;
    const SpectrumRecord r = MakeTransformSpectrum(spec, ProteinLines(AveragineAtoms(mass), first, last, 1.0));
    const auto [a, b] = ShownRange(r, 400, 2000);
    return BuildDisplayedPoints(r, a, b);
}

} // namespace

// A 56 kDa protein over m/z 400-2000 at the default limit of 50 kDa: every label a fraction of
// the mass, without a word. The run counts those labels and names a limit that holds the mass;
// with 80 kDa, and for a 17 kDa protein at 50 kDa, it says nothing (a stray label whose odd
// rungs stand on other peaks is no protein above the limit).
TEST(PoorlyResolvedMassLimit, SaysWhenTheLimitCutsTheClusters) {
    const DisplayedPoints heavy = MassLimitView(56000, 30, 48, 5);
    const DeconvolutionResult cut = PoorlyResolvedWithLimit(heavy, 50);
    ASSERT_FALSE(cut.labels.empty());
    int fractions = 0;
    for (const ClusterLabel& l : cut.labels)
        fractions += (l.mz - kChargeProtonMass) * l.charge < 50000 ? 1 : 0;
    EXPECT_GE(cut.labelsAboveMassLimit, fractions / 2) << fractions << " labels at a fraction of the mass";
    EXPECT_GE(cut.labelsAboveMassLimit, 2);
    EXPECT_GT(cut.heaviestAboveLimitKDa, 50);
    const std::string note = UpperMassLimitNote(cut.labelsAboveMassLimit, static_cast<int>(cut.labels.size()),
                                                cut.heaviestAboveLimitKDa, 50);
    EXPECT_NE(note.find("Upper Mass Limit"), std::string::npos) << note;
    EXPECT_NE(note.find("Raise"), std::string::npos) << note;

    const DeconvolutionResult raised = PoorlyResolvedWithLimit(heavy, 80);
    EXPECT_EQ(UpperMassLimitNote(raised.labelsAboveMassLimit, static_cast<int>(raised.labels.size()),
                                 raised.heaviestAboveLimitKDa, 80),
              "");

    const DeconvolutionResult light = PoorlyResolvedWithLimit(MassLimitView(17000, 10, 22, 9), 50);
    EXPECT_FALSE(light.labels.empty());
    EXPECT_EQ(UpperMassLimitNote(light.labelsAboveMassLimit, static_cast<int>(light.labels.size()),
                                 light.heaviestAboveLimitKDa, 50),
              "")
        << light.labelsAboveMassLimit << " of " << light.labels.size();
}
