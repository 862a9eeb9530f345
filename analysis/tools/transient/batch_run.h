// Running the batch study: for every experiment of the grid and every test mass, the two ions
// are built as a transient (written as "<mass>.dat" in the experiment's folder unless silent),
// processed with the current processing settings, searched for peaks in S/N mode between the
// two m/z ± 1, the peak list written beside the data file, and the result row kept; each
// experiment's rows go to its "finaloutput.csv". Stop ends the run between test masses: every
// file written is complete, and the experiment in progress gets its summary of the masses done.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/tools/transient/batch_study.h"
#include "analysis/workbench/peaks/peak_search_settings.h"

#include <functional>
#include <string>
#include <vector>

struct BatchStudyParams {
    std::string directory; // the experiments' folders are made in it
    bool silent = false;   // no data files are written
    double bandwidth = 0;  // Hz
    double amplitude = 0;  // of the first ion; the second has amplitude / ratio
    double lowMass = 0, highMass = 0, massIncrement = 0;
    double trapVoltage = 1;
    GridChoice grid;
    PeakSearchSettings search; // range, S/N ratio and shoulder are set per test mass
};

struct BatchStudyHooks {
    std::function<bool()> stopRequested;
    // A processed spectrum with its peaks and the m/z range of its ions, handed over for display
    // (optional).
    std::function<void(SpectrumRecord& record, double lowMz, double highMz)> spectrumDone;
    // "experiment name: mass" before each test mass (optional).
    std::function<void(const std::string& status)> progress;
};

struct BatchStudyOutcome {
    int status = 0;             // 0; -1 refused before anything was built
    std::string title, message; // the refusal
    bool stopped = false;
    int experimentsDone = 0; // summaries written
    int massesDone = 0;
    std::vector<std::string> problems; // files that could not be written, in order
};

// The checks made before anything is built, as a message (empty when the study can run).
std::string CheckBatchStudy(const BatchStudyParams& params);

BatchStudyOutcome RunBatchStudy(const BatchStudyParams& params, const BatchStudyHooks& hooks);

// The ions of one test mass: the builder rows (amplitude, damping, frequency) and the m/z.
struct BatchIons {
    double mz1 = 0, mz2 = 0, f1 = 0, f2 = 0;
    bool twoIons = false;
};
BatchIons BatchIonsFor(const Experiment& e, double testMass, double trapVoltage);
