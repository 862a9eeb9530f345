// The range run on two forms of one protein at the same charges, 4 Da apart (two valines turned
// to threonines): the heavier form's monoisotopic peak lies 0.05 Da below the lighter one's
// fifth isotope, so at every charge the two clusters share their middle peaks, a few points
// apart on the transformed spectrum. Each form is to be reported once per charge at its own
// monoisotopic mass (within 8 ppm: the weak 6+ states fit 5 ppm off; an isotope is 117 ppm),
// whichever of the two the run accepts first.
#include "analysis/tools/thrash/thrash_run.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ProteinForm {
    AveragineComposition atoms;
    double top;
};

// The chain and its variant, C-2 H-4 O+2 heavier (3.9585 Da).
std::vector<ProteinForm> ChainAndVariant() {
    const AveragineComposition chain = NearAveragine(8560, 2, -1, 1);
    AveragineComposition variant = chain;
    variant.carbon -= 2;
    variant.hydrogen -= 4;
    variant.oxygen += 2;
    return {{chain, 1.0}, {variant, 0.6}};
}

std::string FormsReport(const std::vector<ThrashClusterRecord>& found) {
    std::string s;
    for (const ThrashClusterRecord& r : found)
        s += std::to_string(r.charge) + "+ " + std::to_string(r.monoMass) + " RL " + std::to_string(r.reliability) +
             "\n";
    return s;
}

} // namespace

// At 2^20 and 2^21 transient points (Hann window, one zero fill, white noise), charges 6+ to
// 12+: the form accepted second at a charge was reported one isotope light (the chain at 12+
// and 11+) or two heavy (the variant at 9+ to 6+), from what the first one's subtraction had
// left of their shared peaks.
TEST(ThrashProteinForms, EachFormAtItsOwnMassAtEveryCharge) {
    const AveragineTable table = ShippedAveragineTable();
    const std::vector<ProteinForm> forms = ChainAndVariant();
    std::vector<TransientLine> lines;
    std::vector<InjectedCluster> states;
    for (const ProteinForm& f : forms) {
        for (const TransientLine& l : ProteinLines(f.atoms, 6, 12, f.top))
            lines.push_back(l);
        for (const InjectedCluster& c : ProteinIons(f.atoms, 6, 12, f.top))
            states.push_back(c);
    }
    ASSERT_NEAR(states.back().monoMass - states.front().monoMass, 3.9585, 1e-3);
    for (const int samples : {1 << 20, 1 << 21}) {
        SCOPED_TRACE(std::to_string(samples) + " points");
        TransformSpec spec;
        spec.samples = samples;
        spec.noise = 0.01;
        const SpectrumRecord record = MakeTransformSpectrum(spec, lines);
        std::vector<ThrashClusterRecord> found;
        RunThrash(record, table, ClusterModelSettings{}, ThrashParameters{}, found);
        for (const InjectedCluster& s : states) {
            int times = 0;
            for (const ThrashClusterRecord& r : found)
                times += r.charge == s.charge && std::fabs(r.monoMass - s.monoMass) < 8e-6 * s.monoMass;
            EXPECT_EQ(times, 1) << s.charge << "+ " << s.monoMass << "\n" << FormsReport(found);
        }
        // Nothing else: no form reported an isotope or a few off, nor what its subtraction left.
        EXPECT_EQ(found.size(), states.size()) << FormsReport(found);
    }
}

// Where the later cluster is placed beside the earlier one, both forms of the run give the same
// clusters to the bit.
TEST(ThrashProteinForms, FastAndLiteralFormsAgreeOnSharedPeaks) {
    const AveragineTable table = ShippedAveragineTable();
    std::vector<TransientLine> lines;
    for (const ProteinForm& f : ChainAndVariant())
        for (const TransientLine& l : ProteinLines(f.atoms, 9, 12, f.top))
            lines.push_back(l);
    TransformSpec spec;
    spec.samples = 1 << 20;
    spec.noise = 0.01;
    const SpectrumRecord record = MakeTransformSpectrum(spec, lines);
    ThrashParameters p;
    p.beginMz = 700;
    p.endMz = 800;
    std::vector<ThrashClusterRecord> fast, literal;
    RunThrash(record, table, ClusterModelSettings{}, p, fast, kThrashCapacity, {}, ThrashRunMode::Fast);
    RunThrash(record, table, ClusterModelSettings{}, p, literal, kThrashCapacity, {}, ThrashRunMode::Literal);
    EXPECT_EQ(fast.size(), 4u) << FormsReport(fast);
    ASSERT_EQ(fast.size(), literal.size()) << FormsReport(fast) << "literal:\n" << FormsReport(literal);
    for (std::size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].charge, literal[i].charge) << i;
        EXPECT_EQ(fast[i].monoisotopicMz, literal[i].monoisotopicMz) << i;
        EXPECT_EQ(fast[i].reliability, literal[i].reliability) << i;
        for (std::size_t k = 0; k < fast[i].theoryPairs.size(); ++k)
            EXPECT_EQ(fast[i].theoryPairs[k].abundance, literal[i].theoryPairs[k].abundance) << i << " " << k;
    }
}
