// Whether a cluster's own isotope lines, sampled as they are, support a charge against its
// neighbours: one charge up and one down, half and twice the charge. A charge tool reads a
// charge from the tops it finds; where the isotope lines lie less than two points apart, those
// tops are the beat of the lines with the sampling (a 63+ cluster at 1.1 points a spacing shows
// tops every 11 points, as a 7+ would), and where they lie a few points apart, the lines of
// twice the charge beat at the spacing of the charge itself. Qt-free.
#pragma once

#include <span>

// The points of a display or a record around a cluster: m/z (rising or falling with the index)
// and intensity, the cluster's tallest point, and the noise level and spread under it.
struct SampledCluster {
    std::span<const double> mz;
    std::span<const float> y;
    int apex = 0;
    double noiseMean = 0, noiseSd = 0;
};

struct ChargeSupport {
    bool supported = false;
    // The isotope spacing of the charge in data points at the apex.
    double pointsPerSpacing = 0;
    // The charge read from the tops met at the charge's spacing (the straight line through their
    // m/z against their isotope numbers), its standard error and the number of tops.
    double reading = 0, readingError = 0;
    int tops = 0;
    // The charge the width of the cluster's envelope at half its height gives a protein (the
    // variance of its isotope numbers grows as kIsotopeVariancePerDa per Da of its mass), the
    // envelope read from the area over each isotope's place; 0 where it was not read. A beat of
    // lines too close for the sampling spans fewer places of the charge it reads than a cluster
    // of that charge would.
    double envelopeCharge = 0;
    // Where the charge is not supported: the lowest charge above it that the data leave open
    // (one up where the lines lie too close to tell it, twice the charge where its lines beat at
    // the charge's own spacing, the lowest charge whose lines beat at that spacing where the
    // envelope is too narrow for the charge); 0 where none is known.
    int lowestOpenAbove = 0;
};

// The fewest data points an isotope spacing may span for the lines to be read as they are: at
// two points a charge one higher beats at a spacing of about the charge's own.
inline constexpr double kLeastPointsPerSpacing = 2.5;

// Supported where all of these hold: the charge's lines lie kLeastPointsPerSpacing points apart
// or more; from the apex, at least four tops stand one after another at the charge's spacing,
// each clear of the noise (5 deviations and a tenth of the apex's height above the mean) and of
// the valley before it, with no line of twice or three times the charge between them (two or
// three tops do where the lines stand eight points apart); the straight line through them places
// the charge within half a charge of the one tested by more than 2.5 standard errors, and apart
// from the charge that one up, one down, twice or half the charge would appear to have as
// sampled (a charge whose lines lie under two points apart beats at a spacing of its own); and,
// where the spacing is under 16 points, the envelope is no narrower than that of a protein of
// 1.3 times the charge.
ChargeSupport IsotopeLinesSupportCharge(const SampledCluster& c, int z);

// The isotope number variance per Da of a protein of averagine composition (IUPAC abundances).
inline constexpr double kIsotopeVariancePerDa = 0.000701;
