// The per-file step of the HDX batch: read a data file, process a transient into a spectrum,
// pick its peaks over the search range with the batch peak picker and write the batch ".pks"
// peak list beside the data file.
// Qt-free: the run's loop (in gui/) reads the panel, calls this for each file and shows the
// outcome.
#pragma once

#include "analysis/workbench/peaks/peak_search_settings.h"

#include <string>
#include <vector>

struct HdxStepSettings {
    int sourceKind = 0;       // 0 Quarn files, 4 Xcalibur raw files
    bool pick = true;         // pick peaks and write the list (else read and process only)
    bool recalibrate = false; // replace the file's calibration A and B
    double a = 0, b = 0;
    PeakSearchSettings search; // range, thresholds, minimum width, relative or absolute
    int mzDecimals = 5;
    double scale = 1;
};

struct HdxStepResult {
    int status = 0;           // 0 handled; -1 the file was skipped (message says why)
    std::string message;      // the reason a file was skipped, or a note
    int peaks = 0;            // peaks found
    std::string peakListPath; // the list written (empty when none was)
};

// "/d/run_scan3.Z" -> "/d/run_scan3_Z.pks": the file name's last '.' becomes '_' (as the batch
// lists of Quarn files are named).
std::string HdxPeakListPath(const std::string& dataPath);

HdxStepResult ProcessHDFile(const std::string& path, const HdxStepSettings& settings);

// The files of one HDX run, each handed to ProcessHDFile, except a file whose peak list would
// take the name of the list of an earlier file of the run ("e.dat" and "e_dat" both give
// "e_dat.pks"): it is skipped with the reason, as the batch run does, and the earlier list stays.
class HdxRunFiles {
public:
    explicit HdxRunFiles(std::vector<std::string> files);
    std::size_t size() const { return files_.size(); }
    const std::string& path(std::size_t i) const { return files_[i]; }
    HdxStepResult process(std::size_t i, const HdxStepSettings& settings) const;

private:
    std::vector<std::string> files_;
    std::vector<int> clashes_;
};
