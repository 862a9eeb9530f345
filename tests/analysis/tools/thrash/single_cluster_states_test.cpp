// Mass Determination and Newmatch on real compositions as a user runs them: the cursors just
// outside the first and last isotope peaks that stand above 5 % of the tallest, proteins of
// 17-60 kDa and peptides of charge 1 to 5 on spectra of up to two million points with noise.
// Each state's isotope pattern is that of its own composition, which averagine only
// approximates.
#include "analysis/tools/thrash/single_cluster.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Cursors {
    double lo = 0, hi = 0;
};

// `outside` spacings below the first and above the last isotope peak above 5 % of the tallest.
Cursors AroundVisibleIsotopes(const InjectedCluster& c, double outside) {
    double top = 0;
    for (double v : c.pattern)
        top = std::max(top, v);
    int first = -1, last = -1;
    for (int k = 0; k < static_cast<int>(c.pattern.size()); ++k) {
        if (c.pattern[static_cast<std::size_t>(k)] > 0.05 * top) {
            first = first < 0 ? k : first;
            last = k;
        }
    }
    const double mono = c.monoMass / c.charge + kProtonMass, sp = kIsotopeSpacing / c.charge;
    return {mono + (first - outside) * sp, mono + (last + outside) * sp};
}

// What each tool made of one state: "" when right, else a line saying what it reported. Mass
// Determination must find the charge; both must put the monoisotopic mass within 3 ppm and one
// data point (the tools report the m/z of a data point).
std::string Judge(const char* tool, const SingleCluster& c, const InjectedCluster& in, double outside,
                  const ClusterSignal& sig) {
    const double d = c.monoMass - in.monoMass;
    const double mono = in.monoMass / in.charge + kProtonMass, p = sig.axis.toPoint(mono);
    const double onePoint = in.charge * std::fabs(sig.axis.toMz(p + 1) - mono);
    if (c.charge == in.charge && std::fabs(d) < 3e-6 * in.monoMass + onePoint)
        return {};
    return std::string(tool) + ": mass " + std::to_string(in.monoMass) + " z " + std::to_string(in.charge) +
           " cursors " + std::to_string(outside) + " outside -> z " + std::to_string(c.charge) + ", " +
           std::to_string(d / kIsotopeSpacing) + " isotopes\n";
}

// Newmatch as a user works it: Begin and End M/Z at the cursors, the state's charge chosen, the
// upper graph's best point taken and added.
SingleCluster NewmatchBest(const Cursors& at, int z, const ClusterSignal& sig, const AveragineTable& table,
                           const ClusterModelSettings& settings) {
    const std::vector<double> scores = NewmatchScores(at.lo, at.hi, z, sig, table, settings);
    std::size_t best = 0;
    for (std::size_t i = 1; i < scores.size(); ++i)
        best = scores[i] > scores[best] ? i : best;
    const NewmatchPick pick = NewmatchPoint(static_cast<double>(best), at.lo, at.hi, z, sig, table, settings);
    return ClusterAtPoint(pick.point, z, 15, sig, table, settings, pick.mostAbundant);
}

// Both tools on every state of `ions` for each cursor placement; the failures, one per line.
std::string RunBothTools(const std::vector<InjectedCluster>& ions, const ClusterSpectrumSpec& spec,
                         const ClusterModelSettings& settings, std::initializer_list<double> placements) {
    const AveragineTable table = ShippedAveragineTable();
    const SpectrumRecord r = MakeClusterSpectrum(spec, ions, table);
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    std::string failures;
    for (const InjectedCluster& in : ions) {
        for (const double outside : placements) {
            const Cursors at = AroundVisibleIsotopes(in, outside);
            failures += Judge("Mass Determination", DetermineCluster(at.lo, at.hi, sig, table, settings), in,
                              outside, sig);
            failures +=
                Judge("Newmatch", NewmatchBest(at, in.charge, sig, table, settings), in, outside, sig);
        }
    }
    return failures;
}

// Proteins of 17 to 60 kDa, a few charge states each across 600-1800 m/z, at two million
// points: with the cursors just outside the visible isotopes both tools gave masses 4 to 21
// isotopes low above 20 kDa, and at 17 kDa half an isotope low, and the charge a charge low.
TEST(SingleClusterStates, ProteinsWithCursorsAroundTheVisibleIsotopes) {
    struct Case {
        AveragineComposition atoms;
        std::vector<int> charges;
    };
    const std::vector<Case> cases = {{NearAveragine(17400, 2, 0, -1), {11, 19, 27}},
                                     {NearAveragine(26900, -3, 1, 2), {18, 29, 41}},
                                     {NearAveragine(34000, 4, -1, 0), {22, 37}},
                                     {NearAveragine(51000, 0, 2, -3), {31, 52}},
                                     {NearAveragine(60000, -2, 0, 4), {36, 58}}};
    ClusterModelSettings settings;
    settings.max_charge = 100;
    ClusterSpectrumSpec spec;
    spec.points = 1 << 21;
    spec.noiseBase = 1;
    std::vector<InjectedCluster> ions;
    for (const Case& c : cases) {
        for (const int z : c.charges) {
            InjectedCluster in = ProteinIons(c.atoms, z, z, 400).front();
            // S/N 20 to 100 over the noise's spread.
            in.height = 40.0 + 8 * (z % 20);
            ions.push_back(in);
        }
    }
    EXPECT_EQ(RunBothTools(ions, spec, settings, {0.5, 2.5}), "");
}

// Peptides of charge 1 to 5 at a quarter, a half and two million points: the charge scores
// gave charge-1 peptides charges of 4 to 20, and on long records the fit's straight line from
// the monoisotopic point put Newmatch's clusters isotopes high.
TEST(SingleClusterStates, PeptidesOfChargeOneToFive) {
    const AveragineComposition angiotensin{62, 89, 17, 14, 0}, bradykinin{50, 73, 15, 11, 0},
        substanceP{63, 98, 18, 13, 1}, fibrinopeptideA{63, 97, 19, 26, 0}, melittin{131, 229, 39, 31, 0};
    struct State {
        AveragineComposition atoms;
        int charge;
    };
    const std::vector<State> states = {{angiotensin, 1},     {bradykinin, 1},  {substanceP, 1},
                                       {fibrinopeptideA, 1}, {angiotensin, 2}, {substanceP, 2},
                                       {fibrinopeptideA, 2}, {melittin, 2},    {melittin, 3},
                                       {melittin, 4},        {melittin, 5}};
    std::vector<InjectedCluster> ions;
    for (const State& s : states) {
        InjectedCluster in = ProteinIons(s.atoms, s.charge, s.charge, 300).front();
        in.height = 60.0 + 40 * s.charge;
        ions.push_back(in);
    }
    for (const int points : {1 << 19, 1 << 20, 1 << 21}) {
        ClusterSpectrumSpec spec;
        spec.points = points;
        spec.noiseBase = 1;
        spec.lowMz = 500;
        spec.highMz = 1600;
        EXPECT_EQ(RunBothTools(ions, spec, {}, {0.5}), "") << points << " points";
    }
}

} // namespace
