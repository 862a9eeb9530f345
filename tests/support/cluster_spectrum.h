// Synthetic spectra of averagine isotope clusters for the cluster tools' tests and benchmarks:
// Gaussian peaks in frequency on a positive-heterodyne axis (fine enough in m/z for ppm-level
// checks), the isotope heights taken from the averagine table itself, and reproducible noise.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/tools/averagine/averagine_generator.h"
#include "analysis/tools/thrash/averagine.h"

#include <utility>
#include <vector>

struct InjectedCluster {
    double monoMass = 0; // neutral monoisotopic mass, Da
    int charge = 1;
    double height = 0; // of the most abundant peak above the noise
    // Isotope peak heights from the monoisotopic one on (any scale), for an ion whose pattern
    // comes from its own composition; empty: the averagine pattern of its mass.
    std::vector<double> pattern;

    InjectedCluster() = default;
    InjectedCluster(double mono, int z, double apex, std::vector<double> isotopes = {})
        : monoMass(mono), charge(z), height(apex), pattern(std::move(isotopes)) {}
};

struct ClusterSpectrumSpec {
    int points = 1 << 19;
    double lowMz = 550, highMz = 1900; // the axis covers this range
    double A = 1e8;                    // m/z = A / f
    double widthPoints = 1.5;          // Gaussian sigma of each peak, in points
    double noiseBase = 10, noiseSigma = 2;
    unsigned seed = 7;
    bool heterodyne = true; // false: direct detection from 0 Hz (the axis a frequency data file keeps)
};

// A mass-domain record (standard law, B = 0) holding the clusters over noise.
SpectrumRecord MakeClusterSpectrum(const ClusterSpectrumSpec& spec,
                                   const std::vector<InjectedCluster>& clusters, const AveragineTable& table);

// A ubiquitin-like protein (C378 H629 N105 O118 S1) at charges firstCharge to lastCharge, each
// with the isotope pattern of its own composition (which the averagine model only approximates)
// and its own height (600, 750 or 900 by charge).
inline constexpr double kUbiquitinLikeMonoMass =
    378 * 12.0 + 629 * 1.00782503207 + 105 * 14.0030740048 + 118 * 15.99491461956 + 31.97207100;
std::vector<InjectedCluster> UbiquitinLikeIons(int firstCharge, int lastCharge);

// Monoisotopic neutral mass of a composition (12C, 1H, 14N, 16O, 32S).
double MonoisotopicMass(const AveragineComposition& atoms);

// Averagine scaled to a mass with a few atoms more or fewer, so that no pattern is averagine's.
AveragineComposition NearAveragine(double mass, int oxygen, int sulfur, int nitrogen);

// A protein of that composition at charges firstCharge to lastCharge, each with the exact
// isotope pattern of its composition at natural abundance; the heights follow a bell over the
// charges with `top` at its middle and 0.3 x top at its ends.
std::vector<InjectedCluster> ProteinIons(const AveragineComposition& atoms, int firstCharge, int lastCharge,
                                         double top);

// The shipped averagine table of the source tree.
AveragineTable ShippedAveragineTable();
