// Mass Determination and Newmatch on magnitude spectra of proteins as a transform makes them
// (exact isotope patterns as decaying lines through a window and zero fills, white noise), with
// the cursors just outside the isotope peaks that stand above 5 % of the tallest, where a user
// puts them and where the cluster fills the range between them: the shared case spectra and
// spectra of the same kind built here.
#include "analysis/tools/thrash/single_cluster.h"
#include "tests/support/case_spectrum_file.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hugged_cursors {

struct State {
    AveragineComposition atoms;
    int charge = 0;
    double monoMz = 0; // m/z of the monoisotopic line
};

struct Cursors {
    double lo = 0, hi = 0;
    int abundant = 0;      // isotope number of the tallest line
    double abundantMz = 0; // its m/z
};

// Half an isotope spacing outside the first and last isotope above 5 % of the tallest.
Cursors AroundVisibleIsotopes(const State& s, double spacing) {
    const InjectedCluster in = ProteinIons(s.atoms, s.charge, s.charge, 1).front();
    const double top = *std::max_element(in.pattern.begin(), in.pattern.end());
    int first = -1, last = -1, tallest = 0;
    for (int k = 0; k < static_cast<int>(in.pattern.size()); ++k) {
        const double v = in.pattern[static_cast<std::size_t>(k)];
        if (v > 0.05 * top) {
            first = first < 0 ? k : first;
            last = k;
        }
        if (v == top)
            tallest = k;
    }
    const double sp = spacing / s.charge;
    return {s.monoMz + (first - 0.5) * sp, s.monoMz + (last + 0.5) * sp, tallest, s.monoMz + tallest * sp};
}

struct Outcome {
    int right = 0, undetermined = 0;
    std::string wrong;
};

void Judge(const SingleCluster& c, const State& s, Outcome& out) {
    if (c.charge == 0)
        ++out.undetermined;
    else if (c.charge == s.charge)
        ++out.right;
    else
        out.wrong += std::to_string(s.charge) + "+ read as " + std::to_string(c.charge) + "\n";
}

const AveragineComposition kGB1{273, 423, 67, 95, 1}, kSAH{1431, 2464, 390, 519, 1};

SpectrumRecord HuggedCaseSpectrum(const char* name) {
    std::string error;
    SpectrumRecord r = LoadCaseSpectrum(std::string("plot-tools-round4/") + name, {}, error);
    EXPECT_EQ(error, "");
    return r;
}

} // namespace hugged_cursors

using namespace hugged_cursors;

// The cursors hug the resolved clusters of a 33 kDa protein (2^19 samples, Hann, S/N 16-20) and
// of a 6 kDa one on a short record (2^17 samples): the charge from the isotope spacing needed its
// peaks above eight times the spread of the values between the cursors, which were the cluster's
// own, and the charge came out as the Maximum Charge (120, or 29 and 30 of 30).
TEST(SingleClusterCaseSpectra, ChargeWhenTheCursorsHugTheCluster) {
    struct Case {
        const char* file;
        State state;
        int maxCharge;
    };
    const Case cases[] = {{"short-hann-2p17.f32", {kGB1, 5, 1239.4082578150822}, 30},
                          {"short-hann-2p17.f32", {kGB1, 6, 1033.0080942569018}, 30},
                          {"helix-33k-2p19.f32", {kSAH, 31, 1080.0334861254876}, 120},
                          {"helix-33k-2p19.f32", {kSAH, 32, 1046.3139170736285}, 120},
                          {"helix-33k-2p19.f32", {kSAH, 34, 984.8252911555328}, 120},
                          {"helix-33k-2p19.f32", {kSAH, 35, 956.7162050215463}, 120},
                          {"helix-33k-2p19.f32", {kSAH, 36, 930.1687347838922}, 120}};
    const AveragineTable table = ShippedAveragineTable();
    for (const Case& c : cases) {
        const SpectrumRecord r = HuggedCaseSpectrum(c.file);
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        ClusterModelSettings settings;
        settings.max_charge = c.maxCharge;
        const Cursors at = AroundVisibleIsotopes(c.state, 1.0029);
        const SingleCluster found = DetermineCluster(at.lo, at.hi, sig, table, settings);
        EXPECT_EQ(found.charge, c.state.charge) << c.file;
    }
}

namespace hugged_cursors {

struct Built {
    int samples;
    bool hann;
    int zeroFills;
    double noise; // of each transient sample, against lines of amplitude 1 at the envelope's top
    double mass;
    int firstCharge, lastCharge;
};

// Each state of the protein through both tools with the cursors hugging its visible isotopes:
// the charges (right, not determined, wrong) of Mass Determination, and the largest distance in
// ppm of either tool's most abundant m/z from the tallest line's where the tool names that line.
struct BuiltOutcome {
    Outcome charges;
    double worstPpm = 0;
    int judgedPpm = 0;
};

BuiltOutcome RunBuilt(const Built& b) {
    TransformSpec spec;
    spec.samples = b.samples;
    spec.hann = b.hann;
    spec.zeroFills = b.zeroFills;
    spec.noise = b.noise;
    spec.reachBins = b.hann ? 1500 : 6000;
    const AveragineComposition atoms = NearAveragine(b.mass, 2, 1, -1);
    const SpectrumRecord r =
        MakeTransformSpectrum(spec, ProteinLines(atoms, b.firstCharge, b.lastCharge, 1.0));
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const AveragineTable table = ShippedAveragineTable();
    ClusterModelSettings settings;
    settings.max_charge = 120;
    BuiltOutcome out;
    for (int z = b.firstCharge; z <= b.lastCharge; ++z) {
        const State s{atoms, z, MonoisotopicMass(atoms) / z + kProtonMass};
        // The fixture lays the isotope lines 1.00235 apart.
        const Cursors at = AroundVisibleIsotopes(s, kIsotopeSpacing);
        const SingleCluster md = DetermineCluster(at.lo, at.hi, sig, table, settings);
        Judge(md, s, out.charges);
        const std::vector<double> scores = NewmatchScores(at.lo, at.hi, z, sig, table, settings);
        const std::size_t best =
            static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
        const NewmatchPick pick =
            NewmatchPoint(static_cast<double>(best), at.lo, at.hi, z, sig, table, settings);
        const SingleCluster nm = ClusterAtPoint(pick.point, z, 15, sig, table, settings, pick.mostAbundant);
        for (const SingleCluster* c : {&md, &nm}) {
            if (c->charge != z || std::fabs(c->abundantMz - at.abundantMz) > 0.5 * kIsotopeSpacing / z)
                continue;
            out.worstPpm =
                std::max(out.worstPpm, std::fabs(c->abundantMz - at.abundantMz) / at.abundantMz * 1e6);
            ++out.judgedPpm;
        }
    }
    return out;
}

} // namespace hugged_cursors

// Proteins of 8.5-50 kDa on records of 2^17-2^19 samples, with Hann or none and up to two zero
// fills, over noise: Mass Determination never gives a wrong charge (it gave its Maximum Charge,
// or a few, to most states of 28-45 kDa), gives the charge wherever the isotope peaks stand
// clear, and says the charge is not determined on a record too short to resolve them (a charge
// for each of those 11 states before).
TEST(SingleClusterCaseSpectra, NeverAWrongChargeOnBuiltSpectra) {
    struct Row {
        Built built;
        int leastRight;
    };
    const Row rows[] = {{{1 << 19, true, 2, 0.004, 28000, 18, 30}, 13},
                        {{1 << 17, true, 1, 0.01, 8500, 5, 11}, 5},
                        {{1 << 19, true, 0, 0.02, 33000, 28, 38}, 10},
                        {{1 << 20, false, 0, 0.02, 45000, 28, 40}, 0},
                        {{1 << 18, true, 1, 0.01, 50000, 30, 40}, 0}};
    for (const Row& row : rows) {
        const BuiltOutcome o = RunBuilt(row.built);
        const auto at = ::testing::Message() << row.built.samples << " samples, " << row.built.mass << " Da";
        EXPECT_EQ(o.charges.wrong, "") << at;
        EXPECT_GE(o.charges.right, row.leastRight) << at;
    }
}

// A tall resolved cluster's most abundant peak read between the points: within a ppm of its line
// on a record of 2^19 samples through Hann with two zero fills (5-10 ppm when read at the point
// the fit credited) and with none, and on a short record of 2^17 samples (up to 39 ppm before).
TEST(SingleClusterCaseSpectra, MostAbundantPeakWithinAPpm) {
    for (const Built& b :
         {Built{1 << 19, true, 2, 0.004, 28000, 18, 30}, Built{1 << 19, true, 0, 0.02, 33000, 28, 38},
          Built{1 << 17, true, 1, 0.01, 8500, 8, 11}}) {
        const BuiltOutcome o = RunBuilt(b);
        EXPECT_GE(o.judgedPpm, 8) << b.samples;
        EXPECT_LE(o.worstPpm, 1.0) << b.samples << " samples, " << b.mass << " Da";
    }
}
