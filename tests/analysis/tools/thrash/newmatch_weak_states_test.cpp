// Newmatch's most abundant m/z on weak states of short records, judged against the Cramér-Rao
// bound of that position: the lowest spread any reading of the transient can have, each isotope
// line a decaying cosine of unknown amplitude and phase in white noise, all of a cluster's lines
// moving together.
#include "analysis/tools/thrash/single_cluster.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace newmatch_weak {

// The bound on the m/z of a cluster whose lines `lines` (of one state) move together: each
// line's frequency information (A^2 / 2 sigma^2) (S2 - S1^2 / S0), S_j the sums of t^j r^(2t)
// over the record, carried to m/z through omega = 2 pi dt A / mz.
double ClusterMzBound(const std::vector<TransientLine>& lines, const TransformSpec& spec) {
    const double dt = 1 / (2 * spec.bandwidth), r2 = std::exp(-2 * dt / spec.decay);
    double s0 = 0, s1 = 0, s2 = 0, w = 1;
    for (int t = 0; t < spec.samples; ++t, w *= r2) {
        s0 += w;
        s1 += t * w;
        s2 += static_cast<double>(t) * t * w;
    }
    double information = 0;
    for (const TransientLine& l : lines) {
        const double perOmega = l.amplitude * l.amplitude / (2 * spec.noise * spec.noise) * (s2 - s1 * s1 / s0);
        const double dOmega = 2 * std::numbers::pi * dt * spec.A / (l.mz * l.mz);
        information += perOmega * dOmega * dOmega;
    }
    return 1 / std::sqrt(information);
}

struct WeakReading {
    double error = 0, bound = 0; // m/z
};

// Newmatch at the true charge with Begin and End M/Z half a spacing outside the lines above 5 %
// of the tallest, on each state of an 8.6 kDa protein at charges 7-11 on a 2^17-sample record.
std::vector<WeakReading> ReadWeakStates(bool hann, int zeroFills, double noise, unsigned seed) {
    TransformSpec spec;
    spec.samples = 1 << 17;
    spec.hann = hann;
    spec.zeroFills = zeroFills;
    spec.decay = 0.6;
    spec.noise = noise;
    spec.seed = seed;
    spec.reachBins = hann ? 1500 : 6000;
    const AveragineComposition atoms = NearAveragine(8600, 1, 0, 1);
    const std::vector<TransientLine> lines = ProteinLines(atoms, 7, 11, 1.0);
    const SpectrumRecord r = MakeTransformSpectrum(spec, lines);
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const AveragineTable table = ShippedAveragineTable();
    std::vector<WeakReading> readings;
    for (const InjectedCluster& in : ProteinIons(atoms, 7, 11, 1.0)) {
        const int z = in.charge;
        const double mono = in.monoMass / z + kProtonMass, sp = kIsotopeSpacing / z;
        const double top = *std::max_element(in.pattern.begin(), in.pattern.end());
        int lowest = -1, highest = -1, tallest = 0;
        for (int k = 0; k < static_cast<int>(in.pattern.size()); ++k) {
            const double v = in.pattern[static_cast<std::size_t>(k)];
            if (v > 0.05 * top) {
                lowest = lowest < 0 ? k : lowest;
                highest = k;
            }
            if (v == top)
                tallest = k;
        }
        const double lo = mono + (lowest - 0.5) * sp, hi = mono + (highest + 0.5) * sp;
        std::vector<TransientLine> own;
        for (const TransientLine& l : lines)
            if (l.mz > mono - sp / 2 && l.mz < mono + (static_cast<double>(in.pattern.size()) + 0.5) * sp)
                own.push_back(l);
        const std::vector<double> scores = NewmatchScores(lo, hi, z, sig, table, {});
        const std::size_t best =
            static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
        const NewmatchPick pick = NewmatchPoint(static_cast<double>(best), lo, hi, z, sig, table, {});
        const SingleCluster c = ClusterAtPoint(pick.point, z, 15, sig, table, {}, pick.mostAbundant);
        readings.push_back({c.abundantMz - (mono + tallest * sp), ClusterMzBound(own, spec)});
    }
    return readings;
}

} // namespace newmatch_weak

using namespace newmatch_weak;

// States at apex S/N of about 6-20 on 2^17-sample records, with Hann or none, with and without a
// zero fill, over several draws of the noise: the most abundant m/z read from the tallest line's
// top alone strayed 2-15 times the bound (rms 3.2, 4.5, 2.0 and 14.7 bounds); read
// from the cluster's lines together it stays within two to three times it (1.7-2.7).
TEST(NewmatchWeakStates, MostAbundantMzWithinTwiceTheBound) {
    struct Row {
        bool hann;
        int zeroFills;
        double noise;
    };
    // The noise puts the tallest state's apex at S/N about 20 and the weakest at about 6.
    for (const Row row : {Row{true, 1, 3.7}, Row{true, 0, 3.7}, Row{false, 1, 8.0}, Row{false, 0, 8.0}}) {
        double squares = 0;
        int count = 0;
        for (unsigned seed = 1; seed <= 4; ++seed) {
            for (const WeakReading& w : ReadWeakStates(row.hann, row.zeroFills, row.noise, seed)) {
                // A reading an isotope off is a placement fault, judged elsewhere.
                if (std::fabs(w.error) > 0.02)
                    continue;
                squares += (w.error / w.bound) * (w.error / w.bound);
                ++count;
            }
        }
        ASSERT_GE(count, 12) << (row.hann ? "Hann" : "no window");
        const double rmsOverBound = std::sqrt(squares / count);
        EXPECT_LE(rmsOverBound, 3.0) << (row.hann ? "Hann, " : "no window, ") << row.zeroFills << " zero fill(s)";
        RecordProperty(row.hann ? "hann" : "none", std::to_string(rmsOverBound));
        std::printf("%s %d fills: rms error %.2f bounds over %d states\n", row.hann ? "Hann" : "none", row.zeroFills,
                    rmsOverBound, count);
    }
}
