// Auto-calibration of a batch file: the reference masses are matched to the picked peaks, the
// standard law is fitted to the matched peaks, and the peak list is recomputed under it.
#pragma once

#include "analysis/batch/batch_peak_list.h"
#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/workbench/calibration/calibration_table.h"
#include "analysis/workbench/calibration/reference_match.h"

#include <string>
#include <vector>

// Most reference masses a run reads.
inline constexpr int kBatchReferenceLimit = 100;

struct AutoCalSettings {
    std::vector<double> references;
    MassTolerance tolerance;
};

struct AutoCalOutcome {
    bool fitted = false;                 // false: the list stays under the calibration read
    std::vector<ReaderMessage> messages; // "Operator Error" or "Calibration Error" when not fitted
    double a = 0, b = 0;                 // the law the list is under
    std::vector<CalibrantRow> rows;      // the calibrant table, in list order
    double rms = 0;                      // ppm
    std::vector<RecalibratedPeak> list;  // ascending m/z (the reverse of the finding order)
    double totalAbundance = 0;           // Σ scaled abundance of every peak, as the list shows it
    double calibrantAbundance = 0;       // the same over the calibrant peaks
    std::vector<std::pair<std::string, double>> accuracy; // calibrant m/z as shown, error (ppm)
};

// Calibrates the record (law 0 with the fitted A and B on success) from its picked peaks
// (finding order). Fewer than two matched peaks or a failed fit leave the record's law as it
// was; the list and the sums are then made under that law.
AutoCalOutcome AutoCalibrate(SpectrumRecord& record, const std::vector<BatchPickedPeak>& peaks,
                             const AutoCalSettings& settings, double scale);
