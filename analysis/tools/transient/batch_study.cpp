/*
 * Builds the batch study's grid of experiments from chosen table indices, turns a test mass into
 * ion m/z values and cyclotron frequencies, refuses frequencies outside the bandwidth, fills
 * summary rows from the peaks found and writes one experiment's rows as its CSV. The value tables
 * are constant shared state that GridChoice indexes into. ExpandGrid and TestMasses give the two
 * loops a run walks. IonMz, MagnetCoefficient and BatchFrequency supply the values that
 * CheckBatchFrequencies tests. FillBatchPeaks and WriteBatchSummary produce the output.
 */
#include "analysis/tools/transient/batch_study.h"

#include "platform/text/number_format.h"
#include "platform/text/paths.h"
#include "platform/text/replacing_file.h"

#include <algorithm>
#include <cmath>

// Each row pairs a value with its part of the experiment's name, and GridChoice holds row indices.
// Reordering a table therefore changes which value and which name an index stands for.
const std::vector<GridValue> kMagnets = {{7, "7T_"}, {9.4, "9T_"}, {15, "15T_"}, {21, "21T_"}};
const std::vector<GridValue> kDampings = {
    {0.9, "damp90_"}, {0.75, "damp75_"}, {0.5, "damp50_"}, {0.1, "damp10_"}, {0.05, "damp05_"}};
const std::vector<GridValue> kModes = {{0, "Magnitude_"}, {1, "Absorbance_"}};
const std::vector<GridValue> kSampleCounts = {{1 << 18, "256KP_"}, {1 << 19, "512KP_"}, {1 << 20, "1MP_"},
                                              {1 << 21, "2MP_"},   {1 << 22, "4MP_"},   {1 << 23, "8MP_"},
                                              {1 << 24, "16MP_"},  {1 << 25, "32MP_"}};
const std::vector<GridValue> kSpacings = {
    {0.001, "space01_"}, {0.0024, "space02_"}, {0.006, "space06_"}, {0.012, "space12_"}, {0.018, "space18_"}};
const std::vector<GridValue> kCharges = {{0, "charge0_"}, {1, "charge1_"}, {2, "charge2_"}, {3, "charge3_"}};
const std::vector<GridValue> kRatios = {
    {0, "ratio01"}, {1, "ratio00"}, {2, "ratio02"}, {5, "ratio05"}, {10, "ratio10"}};

// Ratio is the innermost loop, so there is one experiment per combination. For example, 2 magnets
// and 3 dampings with one index in every other dimension give 6 experiments, and magnet 0's three
// come first. An empty index list in any dimension gives no experiments.
std::vector<Experiment> ExpandGrid(const GridChoice& c) {
    std::vector<Experiment> out;
    for (int mg : c.magnets)
        for (int dm : c.dampings)
            for (int md : c.modes)
                for (int sa : c.samples)
                    for (int sp : c.spacings)
                        for (int ch : c.charges)
                            for (int ra : c.ratios) {
                                Experiment e;
                                // at() throws std::out_of_range for an index outside its table
                                // before this combination is pushed. The [] lookups for the name
                                // only run after at() has accepted the same index.
                                e.magnet = kMagnets.at(static_cast<std::size_t>(mg)).value;
                                e.damping = kDampings.at(static_cast<std::size_t>(dm)).value;
                                e.mode = static_cast<int>(kModes.at(static_cast<std::size_t>(md)).value);
                                e.samples =
                                    static_cast<int>(kSampleCounts.at(static_cast<std::size_t>(sa)).value);
                                e.spacing = kSpacings.at(static_cast<std::size_t>(sp)).value;
                                e.charge = static_cast<int>(kCharges.at(static_cast<std::size_t>(ch)).value);
                                e.ratio = kRatios.at(static_cast<std::size_t>(ra)).value;
                                e.name = std::string(kMagnets[static_cast<std::size_t>(mg)].namePart) +
                                         kDampings[static_cast<std::size_t>(dm)].namePart +
                                         kModes[static_cast<std::size_t>(md)].namePart +
                                         kSampleCounts[static_cast<std::size_t>(sa)].namePart +
                                         kSpacings[static_cast<std::size_t>(sp)].namePart +
                                         kCharges[static_cast<std::size_t>(ch)].namePart +
                                         kRatios[static_cast<std::size_t>(ra)].namePart;
                                out.push_back(std::move(e));
                            }
    return out;
}

std::vector<double> TestMasses(double low, double high, double increment) {
    // Writing !(increment > 0) makes a NaN increment fail as well. Infinite or NaN bounds also
    // give no masses.
    if (!(increment > 0) || !std::isfinite(low) || !std::isfinite(high))
        return {};
    if (low > high)
        std::swap(low, high);
    // The count is truncated, so the high end is never included. For example, 100 to 102 by 0.5
    // gives m = 4 and the masses 100, 100.5, 101 and 101.5. The loop also stops at one million
    // masses.
    const long long m = static_cast<long long>((high - low) / increment);
    std::vector<double> masses;
    for (long long k = 0; k < m && k < 1000000; ++k)
        masses.push_back(low + static_cast<double>(k) * increment);
    return masses;
}

double MagnetCoefficient(double tesla) {
    return tesla / 6.512114795548e-8;
}

double IonMz(double mass, int charge) {
    // A charge of 0 or below returns the mass unchanged. For example, mass 1000 at charge 2 gives
    // (1000 + 2·1.007825032) / 2 = 501.007825032.
    return charge > 0 ? (mass + charge * 1.007825032) / charge : mass;
}

double BatchFrequency(double a, double v, double mz) {
    // std::max clamps a negative discriminant to 0, so sqrt never sees it. With A = 0 the
    // denominator becomes 0 and the result is not finite, which CheckBatchFrequencies then
    // rejects.
    return -2.0e8 * v / (std::sqrt(std::max(0.0, a * a - 4.0e8 * v * mz)) - a);
}

std::string CheckBatchFrequencies(double mz1, double f1, double mz2, double f2, bool twoIons,
                                  double bandwidth) {
    // A frequency is outside when it is NaN or infinite, at or below 0, or at or above the
    // bandwidth. The first ion is tested first, so only its message appears when both fail. The
    // second ion is tested only when twoIons is set.
    auto outside = [&](double f) { return !std::isfinite(f) || f <= 0 || f >= bandwidth; };
    if (outside(f1))
        return text::format("The m/z %f[p4] (%f[p1] Hz) lies outside the bandwidth (0 to %f[p1] Hz).",
                            {mz1, f1, bandwidth});
    if (twoIons && outside(f2))
        return text::format("The m/z %f[p4] (%f[p1] Hz) lies outside the bandwidth (0 to %f[p1] Hz).",
                            {mz2, f2, bandwidth});
    return {};
}

void FillBatchPeaks(BatchResultRow& row, const std::vector<BatchPeak>& peaks) {
    auto figure = [](const BatchPeak& p) { return p.fwhm != 0 ? p.apex / p.fwhm : 0.0; };
    if (peaks.size() == 2) {
        row.mass1 = peaks[0].mz;
        row.abundance1 = peaks[0].height;
        row.figure1 = figure(peaks[0]);
        row.mass2 = peaks[1].mz;
        row.abundance2 = peaks[1].height;
        row.figure2 = figure(peaks[1]);
        row.abundanceRatio = peaks[1].height != 0 ? peaks[0].height / peaks[1].height : 0.0;
    } else if (peaks.size() == 1) {
        row.mass1 = peaks[0].mz;
        row.abundance1 = peaks[0].height;
        row.figure1 = figure(peaks[0]);
        row.mass2 = row.abundance2 = row.figure2 = -1;
        row.abundanceRatio = 0;
    } else {
        row.mass1 = row.abundance1 = row.figure1 = row.mass2 = row.abundance2 = row.figure2 = -2;
        row.abundanceRatio = -2;
    }
}

std::string BatchSummaryText(const std::vector<BatchResultRow>& rows) {
    std::string out = "Testmass  Testspacing  Testratio  Magnet  Damping  Mode  Points  Mass1  Abun1  RP1  "
                      "Mass2  Abun2  RP2 Exratio\n";
    for (const BatchResultRow& r : rows)
        out += text::format("%f, %f, %f, %f, %f, %i, %i, %f, %f, %f, %f , %f, %f, %f",
                            {r.testMass, r.spacing, r.ratio, r.magnet, r.damping, r.mode, r.samples, r.mass1,
                             r.abundance1, r.figure1, r.mass2, r.abundance2, r.figure2, r.abundanceRatio}) +
               "\n";
    return out;
}

WriteResult WriteBatchSummary(const std::string& directory, const std::vector<BatchResultRow>& rows) {
    const std::string path = text::joinPath(directory, "finaloutput.csv");
    text::ReplacingFile file(path);
    // The tests short-circuit: a failed open skips the write, and a failed write skips commit. Any
    // of the three failures returns the error naming the CSV's full path.
    if (!file.ok() || !file.write(BatchSummaryText(rows)) || !file.commit())
        return outputError(path);
    return {};
}
