/*
 * Builds synthetic mass-domain spectrum records and the injected clusters to put into them.
 * MakeClusterSpectrum derives a frequency axis from the m/z range through f = A / mz and fills it
 * with a floor of half-normal noise from a seeded generator. It then adds one Gaussian peak per
 * isotope of each cluster at that isotope's frequency. A cluster's isotope heights come from its
 * own pattern, or from distrib_calculation against the averagine table when the pattern is empty.
 * UbiquitinLikeIons and ProteinIons make the cluster lists, and ShippedAveragineTable loads the
 * table from the source tree, throwing when it cannot be read.
 */
#include "tests/support/cluster_spectrum.h"

#include "analysis/tools/averagine/averagine_generator.h"
#include "analysis/workbench/calibration/conversions.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#ifndef VANTORIX_SOURCE_DIR
// Used when the build gives no source directory: two levels above the fixtures directory.
#define VANTORIX_SOURCE_DIR VANTORIX_FIXTURES "/../.."
#endif

SpectrumRecord MakeClusterSpectrum(const ClusterSpectrumSpec& spec,
                                   const std::vector<InjectedCluster>& clusters,
                                   const AveragineTable& table) {
    SpectrumRecord r;
    r.domain = DOMAIN_FREQUENCY_MZ;
    r.point_count = spec.points;
    r.detect_mode = spec.heterodyne ? DETECT_POSITIVE_HETERODYNE : DETECT_DIRECT;
    r.cal_law = CAL_STANDARD;
    r.cal_a = spec.A;
    r.cal_b = 0;
    r.trap_voltage = 1.0;
    // With heterodyne the axis starts at the frequency of highMz; direct detection starts at 0 Hz.
    // With the defaults (A 1e8, 550 to 1900, 2^19 points), fLow is about 52631.6 Hz, fHigh about
    // 181818.2 Hz, the bandwidth about 129186.6 Hz and the step about 0.2464 Hz per point.
    const double fLow = spec.heterodyne ? spec.A / spec.highMz : 0.0, fHigh = spec.A / spec.lowMz;
    r.reference_frequency = fLow;
    r.bandwidth = fHigh - fLow;
    const double step = r.bandwidth / spec.points;
    std::vector<float> data(static_cast<std::size_t>(spec.points));
    std::mt19937 rng(spec.seed);
    std::normal_distribution<double> gauss(0.0, spec.noiseSigma);
    // The absolute value makes the noise half-normal, so no sample falls below noiseBase; the same
    // seed gives the same noise.
    for (float& v : data)
        v = static_cast<float>(spec.noiseBase + std::fabs(gauss(rng)));
    ClusterModelSettings settings;
    const double sigmaF = spec.widthPoints * step;
    for (const InjectedCluster& c : clusters) {
        // The m/z of the protonated monoisotopic ion at charge z.
        const double mono = (c.monoMass + c.charge * kProtonMass) / c.charge;
        double q[kDistributionSize] = {};
        // A given pattern is cut to kDistributionSize entries; an empty one falls back to the
        // averagine distribution of that m/z and charge.
        int n = static_cast<int>(std::min<std::size_t>(c.pattern.size(), kDistributionSize));
        if (n > 0) {
            std::copy(c.pattern.begin(), c.pattern.begin() + n, q);
        } else {
            distrib_calculation(mono, c.charge, q, DISTRIB_NONE, table, settings, 1);
            n = DistributionLength(q);
        }
        // Scaling by the pattern's maximum makes the most abundant isotope rise exactly c.height
        // above the noise.
        double top = 0;
        for (int k = 0; k < n; ++k)
            top = std::max(top, q[k]);
        for (int k = 0; k < n; ++k) {
            if (q[k] <= 0)
                continue;
            const double mz = mono + k * kIsotopeSpacing / c.charge;
            const double f = spec.A / mz;
            // The peak centre in fractional points from the start of the axis.
            const double centre = (f - fLow) / step;
            const double h = c.height * q[k] / top;
            // Peaks are drawn only within 8 sigma of their centre, clamped to the axis; a centre
            // far off the axis leaves lo above hi, so nothing is added.
            const long long lo = std::max(0LL, static_cast<long long>(centre - 8 * spec.widthPoints));
            const long long hi = std::min(static_cast<long long>(spec.points) - 1,
                                          static_cast<long long>(centre + 8 * spec.widthPoints));
            for (long long p = lo; p <= hi; ++p) {
                // The distance from the peak in sigmas, measured in Hz.
                const double d = (p * step + fLow - f) / sigmaF;
                data[static_cast<std::size_t>(p)] += static_cast<float>(h * std::exp(-0.5 * d * d));
            }
        }
    }
    r.data.assign(data.begin(), data.end());
    return r;
}

std::vector<InjectedCluster> UbiquitinLikeIons(int firstCharge, int lastCharge) {
    AveragineComposition ubiquitin;
    ubiquitin.carbon = 378;
    ubiquitin.hydrogen = 629;
    ubiquitin.nitrogen = 105;
    ubiquitin.oxygen = 118;
    ubiquitin.sulfur = 1;
    const std::vector<double> pattern = NominalIsotopePattern(ubiquitin, 30);
    std::vector<InjectedCluster> ions;
    for (int z = firstCharge; z <= lastCharge; ++z)
        ions.push_back({kUbiquitinLikeMonoMass, z, 600.0 + 150 * (z % 3), pattern});
    return ions;
}

AveragineComposition NearAveragine(double mass, int oxygen, int sulfur, int nitrogen) {
    AveragineComposition c = AveragineAtoms(mass);
    c.oxygen += oxygen;
    c.sulfur += sulfur;
    c.nitrogen += nitrogen;
    return c;
}

double MonoisotopicMass(const AveragineComposition& a) {
    return a.carbon * 12.0 + a.hydrogen * 1.00782503207 + a.nitrogen * 14.0030740048 +
           a.oxygen * 15.99491461956 + a.sulfur * 31.97207100;
}

std::vector<InjectedCluster> ProteinIons(const AveragineComposition& atoms, int firstCharge, int lastCharge,
                                         double top) {
    const std::vector<double> pattern = NominalIsotopePattern(atoms, kDistributionSize);
    const double mono = MonoisotopicMass(atoms);
    // half is at least 1, so a single charge does not divide by zero.
    const double middle = 0.5 * (firstCharge + lastCharge),
                 half = std::max(1.0, 0.5 * (lastCharge - firstCharge));
    std::vector<InjectedCluster> ions;
    for (int z = firstCharge; z <= lastCharge; ++z) {
        const double u = (z - middle) / half;
        // u runs from -1 to 1 over the charges. For charges 10 to 14, middle is 12 and half is 2:
        // z = 10 gives u = -1 and 0.3 x top, z = 11 gives u = -0.5 and 0.825 x top, and z = 12
        // gives top.
        ions.push_back({mono, z, top * (0.3 + 0.7 * (1 - u * u)), pattern});
    }
    return ions;
}

AveragineTable ShippedAveragineTable() {
    AveragineTable t;
    const std::string path = std::string(VANTORIX_SOURCE_DIR) + "/analysis/data-files/averagine_lookup2.txt";
    // Any nonzero status from the reader is treated as failure.
    if (ReadAveragineTable(path, t) != 0)
        throw std::runtime_error("cannot read " + path);
    return t;
}
