// The batch study of the transient builder: a grid of simulated experiments (magnet, damping,
// detection mode, sample count, peak spacing, charge, abundance ratio), each run over a range
// of test masses, and the per-experiment summary "finaloutput.csv".
#pragma once

#include "analysis/data/write_result.h"

#include <string>
#include <vector>

// One value of one grid dimension: the value and its part of the experiment's name.
struct GridValue {
    double value;
    const char* namePart;
};

extern const std::vector<GridValue> kMagnets;  // T
extern const std::vector<GridValue> kDampings; // fraction of the amplitude left at the end
extern const std::vector<GridValue> kModes;    // 0 magnitude, 1 absorbance
extern const std::vector<GridValue> kSampleCounts;
extern const std::vector<GridValue> kSpacings; // Da
extern const std::vector<GridValue> kCharges;
extern const std::vector<GridValue> kRatios;

// The values chosen per dimension, as indices into the tables above, in table order.
struct GridChoice {
    std::vector<int> magnets, dampings, modes, samples, spacings, charges, ratios;
};

struct Experiment {
    double magnet = 0, damping = 0;
    int mode = 0, samples = 0;
    double spacing = 0;
    int charge = 0;
    double ratio = 0;
    std::string name; // e.g. "7T_damp90_Magnitude_256KP_space01_charge0_ratio01"
};

// The experiments of the grid, outermost dimension first (magnet, damping, mode, samples,
// spacing, charge, ratio).
std::vector<Experiment> ExpandGrid(const GridChoice& choice);

// The test masses: low and high put in order, m = (high − low) / increment in whole numbers,
// low + k·increment for k = 0 … m − 1. Empty for an increment that is not above 0.
std::vector<double> TestMasses(double low, double high, double increment);

// A = field / 6.512114795548e-8, the calibration coefficient of a magnet.
double MagnetCoefficient(double tesla);
inline constexpr double kBatchCoefficientB = -1.0e8;

// m/z of a neutral mass at charge z: (mass + z·1.007825032) / z for z above 0; the mass itself
// for z = 0 (taken as the m/z). Negative charges are refused by the caller.
double IonMz(double mass, int charge);

// The cyclotron frequency of m/z by the standard calibration law with B = −10^8 and trap
// voltage V: f = −2·10^8·V / (√max(0, A² − 4·10^8·V·m/z) − A).
double BatchFrequency(double a, double trapVoltage, double mz);

// The check of one test mass's ions before anything is built: both frequencies must lie inside
// (0, bandwidth). Returns the message to show, empty when they do.
std::string CheckBatchFrequencies(double mz1, double f1, double mz2, double f2, bool twoIons,
                                  double bandwidth);

// One row of an experiment's summary.
struct BatchResultRow {
    double testMass = 0, spacing = 0, ratio = 0, magnet = 0, damping = 0;
    int mode = 0, samples = 0;
    double mass1 = -2, abundance1 = -2, figure1 = -2, mass2 = -2, abundance2 = -2, figure2 = -2;
    double abundanceRatio = -2;
};

// A found peak as the summary needs it.
struct BatchPeak {
    double mz, height, apex, fwhm;
};

// Fills the peak columns from the peaks found: two peaks give both, one gives the first with
// −1 for the second and a ratio of 0, any other count −2 everywhere. The resolving figure is the
// apex's fractional data-point index divided by the full width at half height in m/z.
void FillBatchPeaks(BatchResultRow& row, const std::vector<BatchPeak>& peaks);

std::string BatchSummaryText(const std::vector<BatchResultRow>& rows);
// Writes "finaloutput.csv" in `directory`, replacing an earlier one.
WriteResult WriteBatchSummary(const std::string& directory, const std::vector<BatchResultRow>& rows);
