// probe
#include "analysis/tools/plotwindow/displayed_points.h"
#include "analysis/tools/plotwindow/cluster_spacing.h"
#include "analysis/tools/charge/isotope_charge_support.h"
#include "tests/support/cluster_spectrum.h"
#include "tests/support/transform_spectrum.h"
#include "tests/analysis/tools/plotwindow/protein_case_spectra.h"

#include <gtest/gtest.h>

namespace {
SpectrumRecord Round5Spectrum(const char* file) {
    std::string error;
    SpectrumRecord r = LoadCaseSpectrum(std::string("plot-tools-round5/") + file, {}, error);
    EXPECT_EQ(error, "");
    return r;
}
}

TEST(ChargeSupportProbe, ChargeAndMassChecks) {
    struct Check { const char* file; double lo, hi; int z; };
    const Check checks[] = {
        {"barely-sampled-73k-2p19.f32", 1172.110556, 1174.879106, 63},
        {"barely-sampled-73k-2p19.f32", 1153.812067, 1156.537358, 64},
        {"barely-sampled-73k-2p19.f32", 1136.076608, 1138.759972, 65},
        {"barely-sampled-73k-2p19.f32", 1086.00002, 1088.565001, 68},
        {"barely-sampled-73k-2p19.f32", 1070.275488, 1072.803294, 69},
        {"barely-sampled-73k-2p19.f32", 1055.000228, 1057.491923, 70},
        {"barely-sampled-73k-2p19.f32", 966.43933, 970.009535, 32},
        {"four-proteins-around-32plus.f32", 966.43933, 970.009535, 32},
        {"four-proteins-around-32plus.f32", 1045.154753, 1048.726536, 32},
        {"four-proteins-around-32plus.f32", 1363.567824, 1367.739778, 31},
        {"four-proteins-around-32plus.f32", 1818.202173, 1823.180695, 31},
        {"four-proteins-around-32plus.f32", 1708.069149, 1712.745942, 33},
        {"no-window-undecayed-2fills-31k-12k.f32", 1344.21709, 1349.184332, 23},
        {"no-window-undecayed-2fills-31k-12k.f32", 1288.250014, 1293.010288, 24},
        {"no-window-undecayed-2fills-31k-12k.f32", 1104.358195, 1108.438429, 28},
    };
    for (const Check& c : checks) {
        const SpectrumRecord r = Round5Spectrum(c.file);
        const auto [first, last] = ShownRange(r, c.lo, c.hi);
        const DisplayedPoints d = BuildDisplayedPoints(r, first, last);
        const ChargeAndMassResult cm = ChargeAndMass(d.x, d.y);
        ChargeScan scan(d.x, d.y);
        const auto reading = ReadClusterCharge(scan, cm.peak, cm.noise);
        std::printf("%s %d+: %s  reading %s %.3f +- %.3f (%d tops)\n", c.file, c.z, ChargeAndMassLabel(cm).c_str(),
                    reading ? "yes" : "no", reading ? reading->charge : 0.0, reading ? reading->error : 0.0,
                    reading ? reading->peaks : 0);
        const int claim = determine_low_charge(scan, cm.peak, cm.noise.threshold, 2);
        for (int z : {claim, c.z, c.z + 1, c.z - 1, 2 * c.z, c.z / 2}) {
            const ChargeSupport g = IsotopeLinesSupportCharge(SampledCluster{d.x, d.y, cm.peak, cm.noise.mean, cm.noise.sd}, z);
            std::printf("    gate %d: %s pts %.2f reading %.2f+-%.2f tops %d env %.1f\n", z, g.supported ? "SUPPORTED" : "no", g.pointsPerSpacing, g.reading, g.readingError, g.tops, g.envelopeCharge);
        }
    }
}

TEST(ChargeSupportProbe, DeconvoluteCounts) {
    struct Spec { const char* file; std::vector<CaseProtein> proteins; };
    const Spec specs[] = {
        {"no-window-undecayed-2fills-31k-12k.f32", {{{1350, 2104, 358, 447, 14}, 30930.9002, 17, 39}, {{555, 847, 153, 170, 0}, 12375.2336, 8, 23}}},
        {"barely-sampled-73k-2p19.f32", {{{3213, 5168, 930, 1033, 16}, 73821.5985, 38, 80}, {{1350, 2104, 358, 447, 14}, 30930.9002, 20, 45}}},
        {"four-proteins-around-32plus.f32", {{{1350, 2104, 358, 447, 14}, 30930.9002, 20, 44}, {{1431, 2464, 390, 519, 1}, 33449.8125, 20, 44}, {{1841, 3032, 562, 575, 2}, 42278.4731, 22, 44}, {{2442, 3817, 675, 811, 25}, 56374.1206, 29, 44}}},
        {"large-80k-2p21-hann.f32", {{{3479, 5514, 974, 1114, 29}, 79689.6663, 40, 57}}},
    };
    for (const Spec& sp : specs) {
        const SpectrumRecord r = Round5Spectrum(sp.file);
        const auto [first, last] = ShownRange(r, 400, 2000);
        const DisplayedPoints d = BuildDisplayedPoints(r, first, last);
        for (auto mode : {DeconvolutionMode::WellResolved, DeconvolutionMode::Mixed}) {
            DeconvolutionSettings s;
            s.mode = mode;
            const auto res = DeconvolveDisplayed(d.x, d.y, s);
            const LabelTally t = TallyLabels(res, sp.proteins);
            std::printf("%s %s: %zu labels, %d right, %d other charge, %d tails, %d doubles\n%s", sp.file,
                        mode == DeconvolutionMode::Mixed ? "Mixed" : "WR", res.labels.size(), t.right, t.otherCharge, t.tails, t.doubles, t.detail.c_str());
        }
    }
}

#include "analysis/tools/thrash/single_cluster.h"
#include "analysis/tools/averagine/averagine_generator.h"
TEST(ChargeSupportProbe, MassDetermination) {
    struct St { const char* file; AveragineComposition atoms; double mono; int z; };
    std::vector<St> states;
    const AveragineComposition big73{3213, 5168, 930, 1033, 16}, fus{2442, 3817, 675, 811, 25};
    for (int z = 38; z <= 80; ++z) states.push_back({"barely-sampled-73k-2p19.f32", big73, 73821.5985, z});
    for (int z = 29; z <= 44; ++z) states.push_back({"four-proteins-around-32plus.f32", fus, 56374.1206, z});
    const AveragineTable table = ShippedAveragineTable();
    SpectrumRecord r;
    std::string loaded;
    int wrong = 0, right = 0, nd = 0;
    for (const St& s : states) {
        if (loaded != s.file) { r = Round5Spectrum(s.file); loaded = s.file; }
        const ClusterSignal sig(r, r.data.data(), r.point_count);
        ClusterModelSettings settings;
        settings.max_charge = 120;
        const auto pattern = NominalIsotopePattern(s.atoms, 200);
        const double top = *std::max_element(pattern.begin(), pattern.end());
        int first = -1, last = -1;
        for (int k = 0; k < (int)pattern.size(); ++k) if (pattern[k] > 0.05 * top) { if (first < 0) first = k; last = k; }
        const double mono = s.mono / s.z + kChargeProtonMass, sp = 1.00235 / s.z;
        const SingleCluster md = DetermineCluster(mono + (first - 0.5) * sp, mono + (last + 0.5) * sp, sig, table, settings);
        if (md.charge == 0) ++nd; else if (md.charge == s.z) ++right; else { ++wrong; }
        std::printf("MD %s %d+: %d\n", s.file, s.z, md.charge);
    }
    std::printf("MD: %d right, %d not determined, %d wrong\n", right, nd, wrong);
}
