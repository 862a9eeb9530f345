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
    int abundant = 0;     // isotope number of the tallest line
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

SpectrumRecord CaseSpectrum(const char* name) {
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
        const SpectrumRecord r = CaseSpectrum(c.file);
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        ClusterModelSettings settings;
        settings.max_charge = c.maxCharge;
        const Cursors at = AroundVisibleIsotopes(c.state, 1.0029);
        const SingleCluster found = DetermineCluster(at.lo, at.hi, sig, table, settings);
        EXPECT_EQ(found.charge, c.state.charge) << c.file;
    }
}
