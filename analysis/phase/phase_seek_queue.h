// One file of the batch phase seeker's queue: the transient is read into a record of its own,
// processed to its complex spectrum, the point window taken from the excitation frequencies,
// the sweep-rate x delay grid searched, the absorption at the optimum built (its roll corrected
// on request) and the optimum written as a ".phd" phase file beside the data file. A file that
// cannot be read, processed or searched is skipped with the reason; nothing is written for it.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"
#include "analysis/phase/phase_score_tasks.h"
#include "analysis/phase/phase_seek_grid.h"
#include "analysis/phase/seek_verdict.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The search a file gets: the grid (with the sequential or the threaded seeker's angle passes,
// as the grid settings say), or the threaded seeker's tasks.
enum class SeekOptimiser { Grid, Tasks };

struct SeekQueueSettings {
    PhaseSeekSettings grid; // the window is taken per file from the two frequencies
    SeekOptimiser optimiser = SeekOptimiser::Grid;
    PhaseTaskSettings tasks; // with SeekOptimiser::Tasks
    // Processing of the transient (the phasing panel's settings).
    int truncations = 0, zero_fills = 0, apodization = 0;
    int process = 2; // only the absorption transform keeps the complex spectrum
    bool baseline = true, apodise_first = true;
    bool correct_roll = false;   // "Correct Roll" of the displayed optimum
    bool save_truncated = false; // "Save Truncated Data": the phase file keeps 1/2^truncations
    // m/z scoring regions, turned into point ranges of each file's spectrum under its
    // calibration: centres +- width, or (low, high) pairs. None of either: the whole window.
    std::vector<double> region_centres;
    double region_width = 0.1;
    std::vector<std::pair<double, double>> region_pairs;
};

// The point ranges of m/z regions on a spectrum: a centre c gives floor(pt(c + width)) ..
// ceil(pt(c - width)) (GetIndexArray), a (low, high) pair floor(pt(high)) .. ceil(pt(low))
// (GetIndexArray2), higher m/z lying at lower points; each range ordered. A region whose points
// cannot be taken under the record's calibration is left out.
std::vector<std::pair<long long, long long>> GetIndexArray(const SpectrumRecord& record,
                                                           const std::vector<double>& centres, double width);
std::vector<std::pair<long long, long long>>
GetIndexArray2(const SpectrumRecord& record, const std::vector<std::pair<double, double>>& mzPairs);
// The ranges of the settings' centres, then of their pairs.
std::vector<std::pair<long long, long long>> RegionPointRanges(const SpectrumRecord& record,
                                                               const SeekQueueSettings& s);

struct SeekFileOutcome {
    std::string path;
    bool skipped = false;
    std::string reason;
    std::vector<ReaderMessage> messages; // the reader's and the writer's, in order
    SeekWindow window;
    std::vector<std::pair<long long, long long>> regions; // the scoring regions' point ranges
    double bandwidth = 0;
    PhaseSeekResult result;
    PhaseTaskResult tasks;          // the rows of the task search (SeekOptimiser::Tasks)
    std::vector<double> absorption; // the window's absorption at the optimum
    std::string phase_file;         // written ("" when none)
    // The grid search's best point judged by its scores (the task search is not judged), and
    // where the file's own excitation lies outside the grid searched ("" when inside or when
    // its script gives none).
    bool judged = false;
    SeekVerdict verdict;
    std::string excitation_outside;
};

// `bestTrace`, when given, receives the window's absorption at every grid point that improved
// the optimum (for a live display). The task search reports through `taskHooks`; its optimum
// holds no initial constant (the tasks search without it), so neither do the absorption and
// the phase file.
SeekFileOutcome SeekQueueFile(const std::string& path, const SeekQueueSettings& settings, SeekForm form,
                              const PhaseSeekHooks& hooks = {},
                              const std::function<void(const std::vector<double>&)>& bestTrace = {},
                              const PhaseTaskHooks& taskHooks = {});

// The optimum of a task search so far (the merged best of its finished rows) in the grid's terms.
PhaseSeekResult TaskOptimum(const PhaseTaskResult& tasks, int scoreMode);

// The phase file of a data file: its path with ".phd" appended.
std::string PhaseFileFor(const std::string& path);

// The excitation frequencies that a data file's script gives its chirp, in Hz: "lowfreq:" as the
// initial and "highfreq:" as the final frequency. Nothing when the file cannot be read, its
// script names no chirp or lacks either frequency. With them the chirp's sweep rate
// ("sweeprate:", Hz/us, when given) and the delay from the excitation's end to detection (ms).
struct ScriptFrequencies {
    double initial = 0, final_ = 0;
    double sweep_rate = 0, delay_ms = 0;
    bool has_sweep = false;
};
std::optional<ScriptFrequencies> ScriptExciteFrequencies(const std::string& path);

// Whether a panel's two excitation frequencies (Hz, in either order) are those of a script.
bool SameExciteFrequencies(double initial, double final_, const ScriptFrequencies& script);
