// The three charge tools (Charge & Mass, Deconvolute's Well Resolved and Mixed modes, Mass
// Determination) where a protein's isotope lines lie one to a few points apart: the tops of such
// a cluster are the beat of its lines with the sampling (a 63+ at 1.1 points a spacing shows a
// top every ten points, as a 7+ would), and a charge is sound only where the cluster's own lines,
// as sampled, support it against one up, one down, half and twice the charge. The shared round-5
// spectra first, then spectra of other proteins, record lengths, windows, fills and noise.
#include "analysis/tools/charge/isotope_charge_support.h"
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/thrash/single_cluster.h"
#include "tests/analysis/tools/plotwindow/protein_case_spectra.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

SpectrumRecord Round5Spectrum(const char* file) {
    std::string error;
    SpectrumRecord r = LoadCaseSpectrum(std::string("plot-tools-round5/") + file, {}, error);
    EXPECT_EQ(error, "");
    return r;
}

DisplayedPoints SupportView(const SpectrumRecord& r, double lowMz, double highMz) {
    const auto [first, last] = ShownRange(r, lowMz, highMz);
    return BuildDisplayedPoints(r, first, last);
}

// Whether a Charge & Mass label gives a charge other than z: a charge of 32 or below named for
// a state above 32, or another charge for one of 32 or below.
bool WrongChargeLabel(const std::string& label, int z) {
    if (label == "charge not determined")
        return false;
    if (label == "charge above 32 not determined")
        return z <= kMaxCandidateCharge;
    const std::string own = "(" + std::to_string(z) + "+)";
    return label.size() < own.size() || label.compare(label.size() - own.size(), own.size(), own) != 0;
}

// Mass Determination's cursors: half an isotope spacing outside the isotopes above 5 % of the
// tallest of the state.
std::pair<double, double> SupportCursors(const AveragineComposition& atoms, double monoMass, int z) {
    const auto pattern = NominalIsotopePattern(atoms, 200);
    const double top = *std::max_element(pattern.begin(), pattern.end());
    int first = -1, last = -1;
    for (int k = 0; k < static_cast<int>(pattern.size()); ++k)
        if (pattern[static_cast<std::size_t>(k)] > 0.05 * top) {
            first = first < 0 ? k : first;
            last = k;
        }
    const double mono = monoMass / z + kChargeProtonMass, sp = protein_cases::kLineSpacing / z;
    return {mono + (first - 0.5) * sp, mono + (last + 0.5) * sp};
}

} // namespace

// Charge & Mass with the views of the shared checks: 63-70+ of a 73 kDa protein at 1.1-1.2 points
// a spacing read 7+ to 16+ ("8206.9594 (7+)" for 63+), true 32+ states were called "charge above
// 32 not determined", a 33+ at 2 points read 32+, a 31+ at 1.8 points 28+, and three clean
// states of a record without a window and with two fills "charge not determined".
TEST(ChargeSupportCases, ChargeAndMassOnTheSharedSpectra) {
    struct Check {
        const char* file;
        double low, high;
        int z;
        const char* label; // the label's end; empty: any label that names no wrong charge
    };
    const char* barely = "barely-sampled-73k-2p19.f32";
    const char* four = "four-proteins-around-32plus.f32";
    const char* fills = "no-window-undecayed-2fills-31k-12k.f32";
    const char* above = "charge above 32 not determined";
    const Check checks[] = {
        {barely, 1172.110556, 1174.879106, 63, above}, {barely, 1153.812067, 1156.537358, 64, above},
        {barely, 1136.076608, 1138.759972, 65, above}, {barely, 1086.00002, 1088.565001, 68, above},
        {barely, 1070.275488, 1072.803294, 69, above}, {barely, 1055.000228, 1057.491923, 70, above},
        {barely, 966.43933, 970.009535, 32, "(32+)"},  {four, 966.43933, 970.009535, 32, "(32+)"},
        {four, 1045.154753, 1048.726536, 32, "(32+)"}, {four, 1363.567824, 1367.739778, 31, ""},
        {four, 1818.202173, 1823.180695, 31, ""},      {four, 1708.069149, 1712.745942, 33, above},
        {fills, 1344.21709, 1349.184332, 23, "(23+)"}, {fills, 1288.250014, 1293.010288, 24, "(24+)"},
        {fills, 1104.358195, 1108.438429, 28, "(28+)"}};
    std::string loaded;
    SpectrumRecord r;
    for (const Check& c : checks) {
        if (loaded != c.file) {
            r = Round5Spectrum(c.file);
            loaded = c.file;
        }
        const DisplayedPoints d = SupportView(r, c.low, c.high);
        const std::string label = ChargeAndMassLabel(ChargeAndMass(d.x, d.y));
        const std::string end = c.label;
        EXPECT_FALSE(WrongChargeLabel(label, c.z)) << c.file << " " << c.z << "+: " << label;
        if (!end.empty())
            EXPECT_TRUE(label.size() >= end.size() &&
                        label.compare(label.size() - end.size(), end.size(), end) == 0)
                << c.file << " " << c.z << "+: " << label;
    }
}

// Deconvolute over m/z 400-2000 at the default S/N factor: no label at a charge its peak's state
// does not have. Before, Well Resolved put a wrong charge on 19 of 20 labels of the barely
// sampled spectrum and 13 of 33 of the four proteins, Mixed on 18 and 8.
TEST(ChargeSupportCases, DeconvoluteLabelsNoWrongChargeOnTheSharedSpectra) {
    struct Spectrum {
        const char* file;
        std::vector<CaseProtein> proteins;
        int leastRight; // labels on a state at its charge, in each mode
    };
    const AveragineComposition camtrx{1350, 2104, 358, 447, 14};
    const Spectrum spectra[] = {
        {"no-window-undecayed-2fills-31k-12k.f32",
         {{camtrx, 30930.9002, 17, 39}, {{555, 847, 153, 170, 0}, 12375.2336, 8, 23}},
         20},
        {"barely-sampled-73k-2p19.f32",
         {{{3213, 5168, 930, 1033, 16}, 73821.5985, 38, 80}, {camtrx, 30930.9002, 20, 45}},
         1},
        {"four-proteins-around-32plus.f32",
         {{camtrx, 30930.9002, 20, 44},
          {{1431, 2464, 390, 519, 1}, 33449.8125, 20, 44},
          {{1841, 3032, 562, 575, 2}, 42278.4731, 22, 44},
          {{2442, 3817, 675, 811, 25}, 56374.1206, 29, 44}},
         15},
    };
    for (const Spectrum& sp : spectra) {
        const SpectrumRecord r = Round5Spectrum(sp.file);
        const DisplayedPoints d = SupportView(r, 400, 2000);
        for (const DeconvolutionMode mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
            DeconvolutionSettings s;
            s.mode = mode;
            const LabelTally t = TallyLabels(DeconvolveDisplayed(d.x, d.y, s), sp.proteins);
            const char* name = mode == DeconvolutionMode::Mixed ? "Mixed" : "Well Resolved";
            std::printf("%s, %s: %d right, %d at another charge\n", sp.file, name, t.right, t.otherCharge);
            EXPECT_EQ(t.otherCharge, 0) << sp.file << ", " << name << "\n" << t.detail;
            EXPECT_GE(t.right, sp.leastRight) << sp.file << ", " << name;
        }
    }
}

// Mass Determination with the cursors hugging each state of the 73 kDa protein (38-80+, 1.1-2.4
// points a spacing) and of the 56 kDa one beside 32+ (29-44+, 1.7-2.5 points): before, it gave
// 7, 10-13, 16 and 23 for 63-75+ and 29 and 32 for 32+ and 33+.
TEST(ChargeSupportCases, MassDeterminationOnBarelySampledStates) {
    struct Protein {
        const char* file;
        AveragineComposition atoms;
        double monoMass;
        int first, last;
    };
    const Protein proteins[] = {
        {"barely-sampled-73k-2p19.f32", {3213, 5168, 930, 1033, 16}, 73821.5985, 38, 80},
        {"four-proteins-around-32plus.f32", {2442, 3817, 675, 811, 25}, 56374.1206, 29, 44}};
    const AveragineTable table = ShippedAveragineTable();
    ClusterModelSettings settings;
    settings.max_charge = 120;
    std::string wrong;
    for (const Protein& p : proteins) {
        const SpectrumRecord r = Round5Spectrum(p.file);
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        for (int z = p.first; z <= p.last; ++z) {
            const auto [lo, hi] = SupportCursors(p.atoms, p.monoMass, z);
            const int found = DetermineCluster(lo, hi, sig, table, settings).charge;
            if (found != 0 && found != z)
                wrong += std::to_string(z) + "+ read as " + std::to_string(found) + "; ";
        }
    }
    EXPECT_EQ(wrong, "");
}

namespace {

struct BarelySampled {
    const char* what;
    double mass;
    int first, last;
    int samples;
    bool hann;
    int zeroFills;
    double remaining; // of each line's amplitude at the record's end
    double snr;       // of the tallest line's apex over the noise's deviation
};

SpectrumRecord MakeBarelySampled(const BarelySampled& c, const std::vector<TransientLine>& lines) {
    TransformSpec spec;
    spec.samples = c.samples;
    spec.hann = c.hann;
    spec.zeroFills = c.zeroFills;
    const double record = c.samples / (2 * spec.bandwidth);
    spec.decay = record / -std::log(c.remaining);
    const double kept = spec.decay * 2 * spec.bandwidth * (1 - c.remaining) * (c.hann ? 0.5 : 1.0);
    spec.noise = 0.5 * kept / (c.snr * std::sqrt(0.5 * c.samples * (c.hann ? 0.375 : 1.0)));
    spec.reachBins = 3000;
    spec.seed = 11;
    return MakeTransformSpectrum(spec, lines);
}

} // namespace

// Proteins of other sequences whose isotope lines lie 1.1-1.7 points apart (2^19 samples without
// a window, 2^17 through Hann with one fill, 2^18 without a window with two fills, decaying to a
// half or a tenth, S/N 15-150) and one well sampled (2^21 samples, Hann): no tool names a
// wrong charge, and on the well sampled record each gives most states their charge.
TEST(ChargeSupportCases, NoWrongChargeOnBuiltSpectra) {
    const BarelySampled cases[] = {
        {"75 kDa, 2^19, no window, S/N 40", 75000, 60, 75, 1 << 19, false, 0, 0.5, 40},
        {"40 kDa, 2^17, Hann, one fill, S/N 150", 40000, 35, 45, 1 << 17, true, 1, 0.5, 150},
        {"60 kDa, 2^18, no window, two fills, S/N 15", 60000, 40, 50, 1 << 18, false, 2, 0.1, 15},
        {"20 kDa, 2^21, Hann, one fill, S/N 100", 20000, 15, 24, 1 << 21, true, 1, 0.5, 100},
    };
    const AveragineTable table = ShippedAveragineTable();
    ClusterModelSettings settings;
    settings.max_charge = 120;
    for (const BarelySampled& c : cases) {
        const AveragineComposition atoms = NearAveragine(c.mass, 3, 2, 1);
        const auto lines = ProteinLines(atoms, c.first, c.last, 1.0);
        const SpectrumRecord r = MakeBarelySampled(c, lines);
        const double mono = MonoisotopicMass(atoms);
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        std::string wrong;
        int rightCm = 0, rightMd = 0;
        for (int z = c.first; z <= c.last; ++z) {
            const auto [lo, hi] = SupportCursors(atoms, mono, z);
            const double width = hi - lo;
            const DisplayedPoints d = SupportView(r, lo - 2 * width, hi + 2 * width);
            const std::string label = ChargeAndMassLabel(ChargeAndMass(d.x, d.y));
            if (WrongChargeLabel(label, z))
                wrong += "Charge & Mass " + std::to_string(z) + "+: " + label + "\n";
            else if (label != "charge not determined")
                ++rightCm;
            const int md = DetermineCluster(lo, hi, sig, table, settings).charge;
            if (md != 0 && md != z)
                wrong += "Mass Determination " + std::to_string(z) + "+: " + std::to_string(md) + "\n";
            rightMd += md == z;
        }
        double low = 1e9, high = 0;
        for (const TransientLine& l : lines) {
            low = std::min(low, l.mz);
            high = std::max(high, l.mz);
        }
        const DisplayedPoints all = SupportView(r, low - 5, high + 5);
        const std::vector<CaseProtein> proteins = {{atoms, mono, c.first, c.last}};
        for (const DeconvolutionMode mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
            DeconvolutionSettings s;
            s.mode = mode;
            const LabelTally t = TallyLabels(DeconvolveDisplayed(all.x, all.y, s), proteins);
            if (t.otherCharge > 0)
                wrong += std::string(mode == DeconvolutionMode::Mixed ? "Mixed" : "Well Resolved") + ":\n" +
                         t.detail;
        }
        EXPECT_EQ(wrong, "") << c.what;
        if (c.samples == 1 << 21) {
            EXPECT_GE(rightCm, 8) << c.what;
            EXPECT_GE(rightMd, 8) << c.what;
        }
    }
}

// The support test on a bare beat: lines of charge 63, 1.1 points apart, show tops every eleven
// points, which read as a 6+ or 7+ from their spacing alone; the envelope of those tops is a
// third as wide as a protein of that charge has, so neither is supported, and the lowest charge
// left open lies above 32. The same lines ten times as far apart support their charge.
TEST(ChargeSupportCases, ABeatOfLinesSupportsNoCharge) {
    const AveragineComposition atoms = NearAveragine(73000, 3, 2, 1);
    const auto pattern = NominalIsotopePattern(atoms, 200);
    const int z = 63;
    const double mono = MonoisotopicMass(atoms) / z + kChargeProtonMass,
                 spacing = protein_cases::kLineSpacing / z;
    for (const double pointsApart : {1.1, 11.0}) {
        const double step = spacing / pointsApart;
        std::vector<double> mz;
        std::vector<float> y;
        for (double m = mono - 1; m < mono + 2; m += step) {
            double v = 0;
            for (std::size_t k = 0; k < pattern.size(); ++k) {
                const double dx = (m - (mono + k * spacing)) / (0.5 * step); // lines of half a point's sigma
                v += pattern[k] * std::exp(-0.5 * dx * dx);
            }
            mz.push_back(m);
            y.push_back(static_cast<float>(1000 * v + 10));
        }
        const int apex = static_cast<int>(std::max_element(y.begin(), y.end()) - y.begin());
        const SampledCluster c{mz, y, apex, 10, 1};
        if (pointsApart < 2) {
            for (int read = 5; read <= 8; ++read) {
                const ChargeSupport s = IsotopeLinesSupportCharge(c, read);
                EXPECT_FALSE(s.supported)
                    << read << " reading " << s.reading << " envelope " << s.envelopeCharge;
                if (s.tops >= 2)
                    EXPECT_GT(s.lowestOpenAbove, kMaxCandidateCharge) << read;
            }
            EXPECT_FALSE(IsotopeLinesSupportCharge(c, z).supported);
        } else {
            EXPECT_TRUE(IsotopeLinesSupportCharge(c, z).supported);
            for (const int other : {z - 1, z + 1, 2 * z})
                EXPECT_FALSE(IsotopeLinesSupportCharge(c, other).supported) << other;
        }
    }
}
