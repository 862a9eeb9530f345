// The range run on spectra of proteins of 10-60 kDa at natural abundance: each charge state's
// exact isotope pattern from the protein's composition (13C 1.07 %), envelopes of several
// proteins overlapping in m/z, over noise. A report is right when it names an injected state's
// charge and its monoisotopic mass within 3 ppm, an isotope off when it is an isotope or a few
// away from it.
#include "analysis/tools/thrash/thrash_run.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

struct Protein {
    AveragineComposition atoms;
    int firstCharge, lastCharge;
    double top;
};

struct Tally {
    int right = 0, isotopeOff = 0, twice = 0, other = 0;
    int findable = 0, found = 0;
    std::string detail;
};

// Runs THRASH over [lowMz, highMz] of a spectrum of the proteins' states in that range and
// tallies the reports; a state is findable when its charge is at most `findableCharge`.
Tally RunProteins(const std::vector<Protein>& proteins, double lowMz, double highMz, int points,
                  const ThrashParameters& params, const ClusterModelSettings& settings, int findableCharge) {
    const AveragineTable table = ShippedAveragineTable();
    std::vector<InjectedCluster> ions;
    for (const Protein& p : proteins) {
        for (const InjectedCluster& c : ProteinIons(p.atoms, p.firstCharge, p.lastCharge, p.top)) {
            const double mz = c.monoMass / c.charge + kProtonMass;
            if (mz > lowMz + 5 && mz < highMz - 5)
                ions.push_back(c);
        }
    }
    ClusterSpectrumSpec spec;
    spec.points = points;
    spec.lowMz = lowMz - 30;
    spec.highMz = highMz + 30;
    const SpectrumRecord record = MakeClusterSpectrum(spec, ions, table);
    ThrashParameters p = params;
    p.beginMz = lowMz;
    p.endMz = highMz;
    std::vector<ThrashClusterRecord> found;
    RunThrash(record, table, settings, p, found);

    Tally t;
    std::map<std::pair<long long, int>, int> times;
    for (const ThrashClusterRecord& r : found) {
        const InjectedCluster* state = nullptr;
        int isotopes = 0;
        for (const InjectedCluster& in : ions) {
            const double d = r.monoMass - in.monoMass;
            const int k = static_cast<int>(std::lround(d / kIsotopeSpacing));
            if (in.charge == r.charge && std::abs(k) <= 4 &&
                std::fabs(d - k * kIsotopeSpacing) < 20e-6 * in.monoMass) {
                state = &in;
                isotopes = k;
            }
        }
        const std::string line =
            "z " + std::to_string(r.charge) + " mass " + std::to_string(r.monoMass) + "\n";
        if (!state) {
            ++t.other;
            t.detail += "other: " + line;
            continue;
        }
        if (++times[{std::llround(state->monoMass), state->charge}] > 1) {
            ++t.twice;
            t.detail += "twice: " + line;
        }
        if (isotopes == 0) {
            ++t.right;
        } else {
            ++t.isotopeOff;
            t.detail += "isotope off: " + line;
        }
    }
    for (const InjectedCluster& in : ions) {
        if (in.charge > findableCharge)
            continue;
        ++t.findable;
        bool hit = false;
        for (const ThrashClusterRecord& r : found)
            hit = hit || (r.charge == in.charge && std::fabs(r.monoMass - in.monoMass) < 3e-6 * in.monoMass);
        t.found += hit;
        if (!hit)
            t.detail +=
                "missed: z " + std::to_string(in.charge) + " mass " + std::to_string(in.monoMass) + "\n";
    }
    return t;
}

// Proteins of 12, 17 and 25 kDa at the panel's defaults: a table heavier than natural
// abundance (13C 1.10 %) reported the 25 kDa protein an isotope low at most of its charges.
TEST(ThrashProteins, UpTo30kDaAtTheDefaultsRightToTheIsotope) {
    const std::vector<Protein> proteins = {{NearAveragine(11400, 3, 2, -2), 9, 19, 800},
                                           {NearAveragine(16950, -4, 0, 3), 11, 26, 600},
                                           {NearAveragine(24925, -3, -1, 2), 16, 38, 900}};
    const Tally t = RunProteins(proteins, 760, 1160, 1 << 18, {}, {}, 30);
    EXPECT_LE(t.isotopeOff, 0.05 * (t.right + t.isotopeOff)) << t.detail;
    EXPECT_EQ(t.twice, 0) << t.detail;
    // Two of the 23 states lie under clusters of the other proteins (one is then reported an
    // isotope off, one a few ppm off).
    EXPECT_GE(t.found, 0.9 * t.findable) << t.found << " of " << t.findable << "\n" << t.detail;
    EXPECT_GE(t.findable, 20);
}

// Proteins of 39 to 61 kDa as a user runs them (End Charge 100, Maximum Mass 70000, Maximum
// Charge 100), their isotopes resolved: the charge scores put states above 30 a charge low,
// where the fit still passes, and the run reported them at M (z - 1)/z, never at their mass.
TEST(ThrashProteins, UpTo60kDaWithHighChargesRightToTheChargeAndIsotope) {
    const std::vector<Protein> proteins = {{NearAveragine(38905, 0, 0, 0), 25, 60, 800},
                                           {NearAveragine(54000, -5, 2, 3), 32, 85, 700},
                                           {NearAveragine(61000, 4, 0, 0), 36, 95, 500}};
    ThrashParameters p;
    p.endCharge = 100;
    p.maximumMass = 70000;
    ClusterModelSettings settings;
    settings.max_charge = 100;
    const Tally t = RunProteins(proteins, 800, 1000, 1 << 18, p, settings, 100);
    EXPECT_LE(t.isotopeOff, 0.15 * (t.right + t.isotopeOff)) << t.detail;
    EXPECT_EQ(t.twice, 0) << t.detail;
    EXPECT_LE(t.other, 1) << t.detail;
    EXPECT_GE(t.found, 0.95 * t.findable) << t.found << " of " << t.findable << "\n" << t.detail;
    EXPECT_GE(t.findable, 20);

    // At the defaults (charges up to 30) the same states cannot be determined; each isotope
    // peak of theirs was reported as a cluster of charge 1.
    const Tally d = RunProteins(proteins, 800, 1000, 1 << 18, {}, {}, 30);
    EXPECT_EQ(d.other, 0) << d.detail;
}

} // namespace
