// Mass Determination and Newmatch judged against what the data allow: the charge from the isotope
// lines themselves (not their sidelobes, nor tops pulled by overlapping neighbours), never above
// the Maximum Charge set, and the monoisotopic mass within one isotope of an ideal least-squares
// averagine fit of the same cluster. On the shared protein spectra with the cursors a user sets,
// and on transform spectra of the same kind built here (other masses, lengths, windows, fills
// and noise).
#include "analysis/tools/thrash/single_cluster.h"
#include "tests/support/averagine_fit.h"
#include "tests/support/case_spectrum_file.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace isotope_lines {

// One state of a shared spectrum as the case list gives it: the cursors a user sets and the
// Maximum Charge of the check.
struct SharedState {
    const char* file;
    AveragineComposition atoms;
    int charge;
    double monoMz, lo, hi;
    int maxCharge;
};

// What one tool made of one state, in isotopes from the ideal averagine fit's monoisotopic
// isotope, or a line saying what went wrong.
std::string JudgeReading(const char* tool, const SingleCluster& c, int charge, int maxCharge, double trueMono,
                         int idealShift, double lo) {
    const std::string at = std::string(tool) + " " + std::to_string(charge) + "+ at " + std::to_string(lo);
    if (c.charge > maxCharge)
        return at + ": charge " + std::to_string(c.charge) + " above the Maximum Charge\n";
    if (c.charge != charge)
        return at + ": charge " + std::to_string(c.charge) + "\n";
    const double isotopes = (c.monoMass - trueMono) / kIsotopeSpacing - idealShift;
    if (std::fabs(isotopes) > 1.25)
        return at + ": " + std::to_string(isotopes) + " isotopes from the ideal averagine fit\n";
    return {};
}

SingleCluster NewmatchBestAt(double lo, double hi, int z, const ClusterSignal& sig, const AveragineTable& table,
                             const ClusterModelSettings& settings) {
    const std::vector<double> scores = NewmatchScores(lo, hi, z, sig, table, settings);
    const std::size_t best =
        static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    const NewmatchPick pick = NewmatchPoint(static_cast<double>(best), lo, hi, z, sig, table, settings);
    return ClusterAtPoint(pick.point, z, 15, sig, table, settings, pick.mostAbundant);
}

// Both tools on shared states; the failures, one a line.
std::string RunShared(const std::vector<SharedState>& states, bool newmatchToo) {
    const AveragineTable table = ShippedAveragineTable();
    std::map<std::string, SpectrumRecord> records;
    std::string failures;
    for (const SharedState& s : states) {
        if (!records.count(s.file)) {
            std::string error;
            records[s.file] = LoadCaseSpectrum(std::string("plot-tools-round5/") + s.file, {}, error);
            EXPECT_EQ(error, "");
        }
        const SpectrumRecord& r = records[s.file];
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        ClusterModelSettings settings;
        settings.max_charge = s.maxCharge;
        const double trueMono = (s.monoMz - kProtonMass) * s.charge;
        const int shift = IdealAveragineShift(s.atoms);
        failures += JudgeReading("Mass Determination", DetermineCluster(s.lo, s.hi, sig, table, settings),
                                 s.charge, s.maxCharge, trueMono, shift, s.lo);
        if (newmatchToo)
            failures += JudgeReading("Newmatch", NewmatchBestAt(s.lo, s.hi, s.charge, sig, table, settings),
                                     s.charge, s.maxCharge, trueMono, shift, s.lo);
    }
    return failures;
}

const AveragineComposition kCamtrx{1350, 2104, 358, 447, 14}, kBarn{555, 847, 153, 170, 0},
    kBig80{3479, 5514, 974, 1114, 29};

} // namespace isotope_lines

using namespace isotope_lines;

// A 31 kDa and a 12 kDa protein on a record without a window, undecayed, with two zero fills
// (16-98 points an isotope spacing, S/N 8-80): the tops read included the lines' sidelobes, and
// Mass Determination said "charge not determined" on most states, gave 104-116 for 26-29+ and
// 195 for a 15+ whose Maximum Charge is 30.
TEST(SingleClusterIsotopeLines, SidelobesOfUnwindowedZeroFilledLinesAreNotIsotopes) {
    const char* f = "no-window-undecayed-2fills-31k-12k.f32";
    const std::vector<SharedState> states = {
        {f, kCamtrx, 21, 1473.907285520, 1474.313197, 1475.410783, 30},
        {f, kCamtrx, 22, 1406.957285109, 1407.344746, 1408.392442, 30},
        {f, kCamtrx, 23, 1345.829023863, 1346.199639, 1347.201783, 30},
        {f, kCamtrx, 26, 1190.657283779, 1190.985135, 1191.871647, 120},
        {f, kCamtrx, 27, 1146.596172397, 1146.911881, 1147.765560, 120},
        {f, kCamtrx, 28, 1105.682283257, 1105.986717, 1106.809907, 120},
        {f, kCamtrx, 29, 1067.590041643, 1067.883978, 1068.678781, 120},
        {f, kCamtrx, 31, 998.778250341, 999.053223, 999.796749, 120},
        {f, kCamtrx, 32, 967.597907408, 967.864287, 968.584578, 120},
        {f, kCamtrx, 33, 938.307282228, 938.565590, 939.264054, 120},
        {f, kCamtrx, 34, 910.739634999, 910.990345, 911.668266, 120},
        {f, kCamtrx, 36, 860.198948414, 860.435730, 861.075989, 120},
        {f, kBarn, 13, 952.948323406, 953.064149, 954.066683, 30},
        {f, kBarn, 15, 826.022850481, 826.123233, 826.992095, 30},
        {f, kBarn, 16, 774.459377105, 774.553486, 775.368044, 30},
        {f, kBarn, 17, 728.962194714, 729.050767, 729.817411, 30},
        {f, kBarn, 18, 688.520254812, 688.603907, 689.327959, 30},
        {f, kBarn, 19, 652.335361215, 652.414610, 653.100554, 30},
        {f, kBarn, 20, 619.768956977, 619.844244, 620.495890, 30},
    };
    EXPECT_EQ(RunShared(states, false), "");
}

// An 80 kDa protein at 2^21 samples with Hann (S/N 9-99): both tools gave the right charge and a
// monoisotopic mass three or four isotopes from the ideal averagine fit on every resolved state,
// the averagine list of 75 kDa standing in for every heavier mass.
TEST(SingleClusterIsotopeLines, EightyKilodaltonMassesWithinAnIsotopeOfTheAveragineFit) {
    const char* f = "large-80k-2p21-hann.f32";
    const std::vector<SharedState> states = {
        {f, kBig80, 41, 0, 1945.428018, 1946.308042, 120}, {f, kBig80, 44, 0, 1812.853876, 1813.673899, 120},
        {f, kBig80, 47, 0, 1697.204093, 1697.971774, 120},       {f, kBig80, 50, 0, 1595.432284, 1596.153904, 120},
        {f, kBig80, 52, 0, 1534.108246, 1534.802111, 120},       {f, kBig80, 54, 0, 1477.326728, 1477.994895, 120}};
    // The 56+ (apex S/N 8.7) is left out: that weak, its lines need not support a charge, and
    // "charge not determined" is a sound answer there.
    std::vector<SharedState> withMono = states;
    for (SharedState& s : withMono)
        s.monoMz = MonoisotopicMass(kBig80) / s.charge + kProtonMass;
    EXPECT_EQ(RunShared(withMono, true), "");
}

namespace isotope_lines {

struct BuiltRecord {
    int samples;
    bool hann;
    int zeroFills;
    double decay; // s
    double apexSnr; // of the tallest line of the tallest state
};

// The white noise of each transient sample that puts the tallest line (amplitude 1) at `apexSnr`
// over the magnitude noise's root mean square: the line's height is half the window's sum
// weighted by the decay, the noise's root mean square sigma times the root of the window's
// squares.
double NoiseForApexSnr(const BuiltRecord& b, double sampleRate) {
    double coherent = 0, power = 0;
    for (int t = 0; t < b.samples; ++t) {
        const double w = b.hann ? 0.5 - 0.5 * std::cos(2 * M_PI * t / (b.samples - 1)) : 1.0;
        coherent += w * std::exp(-t / sampleRate / b.decay);
        power += w * w;
    }
    return 0.5 * coherent / std::sqrt(power) / b.apexSnr;
}

struct BuiltTally {
    int right = 0, states = 0;
    std::string failures; // wrong charges, charges above the Maximum Charge, masses an isotope off
};

// Every state of a protein of `mass` Da at charges first-last through Mass Determination (and
// Newmatch at the true charge) with the cursors half a spacing outside the isotopes above 5 % of
// the tallest; "charge not determined" counts as neither right nor a failure.
BuiltTally RunBuiltRecord(const BuiltRecord& b, double mass, int first, int last, int maxCharge) {
    TransformSpec spec;
    spec.samples = b.samples;
    spec.hann = b.hann;
    spec.zeroFills = b.zeroFills;
    spec.decay = b.decay;
    spec.noise = NoiseForApexSnr(b, 2 * spec.bandwidth);
    spec.reachBins = b.hann ? 1500 : 6000;
    const AveragineComposition atoms = NearAveragine(mass, 2, 1, -1);
    const SpectrumRecord r = MakeTransformSpectrum(spec, ProteinLines(atoms, first, last, 1.0));
    const ClusterSignal sig(r, r.data.data(), r.point_count);
    const AveragineTable table = ShippedAveragineTable();
    ClusterModelSettings settings;
    settings.max_charge = maxCharge;
    const double trueMono = MonoisotopicMass(atoms);
    const int shift = IdealAveragineShift(atoms);
    BuiltTally tally;
    for (const InjectedCluster& in : ProteinIons(atoms, first, last, 1.0)) {
        const double top = *std::max_element(in.pattern.begin(), in.pattern.end());
        int lowest = -1, highest = -1;
        for (int k = 0; k < static_cast<int>(in.pattern.size()); ++k) {
            if (in.pattern[static_cast<std::size_t>(k)] > 0.05 * top) {
                lowest = lowest < 0 ? k : lowest;
                highest = k;
            }
        }
        const double mono = trueMono / in.charge + kProtonMass, sp = kIsotopeSpacing / in.charge;
        const double lo = mono + (lowest - 0.5) * sp, hi = mono + (highest + 0.5) * sp;
        const SingleCluster md = DetermineCluster(lo, hi, sig, table, settings);
        ++tally.states;
        if (md.charge != 0) {
            const std::string verdict =
                JudgeReading("Mass Determination", md, in.charge, maxCharge, trueMono, shift, lo);
            tally.failures += verdict;
            tally.right += verdict.empty() ? 1 : 0;
        }
        if (in.charge <= maxCharge)
            tally.failures += JudgeReading("Newmatch", NewmatchBestAt(lo, hi, in.charge, sig, table, settings),
                                           in.charge, maxCharge, trueMono, shift, lo);
    }
    return tally;
}

} // namespace isotope_lines

// Records without a window, undecayed, with one or two zero fills, at 2^18-2^20 samples and S/N
// 25-80, proteins of 12-31 kDa: no charge from a sidelobe (the spacing of a line to its sidelobe
// gave four times the charge, or none), none above the Maximum Charge, and the charge on nearly
// every state whose lines stand clear.
TEST(SingleClusterIsotopeLines, UnwindowedZeroFilledRecordsOfOtherMassesAndLengths) {
    struct Row {
        BuiltRecord record;
        double mass;
        int first, last, maxCharge, leastRight;
    };
    const Row rows[] = {{{1 << 20, false, 2, 100, 60}, 12400, 12, 20, 30, 7},
                        {{1 << 19, false, 2, 100, 40}, 20300, 16, 26, 24, 6},
                        {{1 << 20, false, 1, 100, 80}, 31000, 24, 34, 120, 9},
                        {{1 << 18, false, 2, 100, 25}, 9800, 8, 13, 30, 4}};
    for (const Row& row : rows) {
        const BuiltTally t = RunBuiltRecord(row.record, row.mass, row.first, row.last, row.maxCharge);
        EXPECT_EQ(t.failures, "") << row.mass << " Da, " << row.record.samples << " samples";
        EXPECT_GE(t.right, row.leastRight) << row.mass << " Da, " << row.record.samples << " samples";
    }
}

// Heavy proteins whose magnitude isotope lines overlap, one and a half to three widths apart
// (2^21-2^22 samples without a window, T2 1 s): every top stood outward of
// its line, the line through them read 35.6 for a 36+, and Mass Determination said "charge not
// determined" on every state; along the flat top of the envelope both tools put the monoisotopic
// mass one to three isotopes from the least-squares averagine fit of the same cluster.
TEST(SingleClusterIsotopeLines, OverlappingMagnitudeLinesOfHeavyProteins) {
    struct Row {
        BuiltRecord record;
        double mass;
        int first, last, leastRight;
    };
    const Row rows[] = {{{1 << 22, false, 0, 1.0, 60}, 67000, 36, 50, 13},
                        // At S/N 30 three of these eleven states are left undetermined where
                        // their lines do not support a charge against its neighbours.
                        {{1 << 22, false, 1, 1.0, 30}, 67000, 42, 52, 8},
                        {{1 << 21, false, 0, 1.0, 40}, 56000, 30, 40, 9}};
    for (const Row& row : rows) {
        const BuiltTally t = RunBuiltRecord(row.record, row.mass, row.first, row.last, 120);
        EXPECT_EQ(t.failures, "") << row.mass << " Da, " << row.record.samples << " samples";
        EXPECT_GE(t.right, row.leastRight) << row.mass << " Da, " << row.record.samples << " samples";
    }
}
