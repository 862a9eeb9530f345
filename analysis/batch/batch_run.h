// The batch run over a list of files: each file is read into a record of its own, processed,
// searched for peaks, optionally auto-calibrated, and written as a ".pks" peak list beside it;
// the max-peak CSV with its group statistics and the five auto-calibration summaries collect
// one row per file in list order. Files are processed on all cores where the reader allows;
// every output is written beside its target and renamed into place.
#pragma once

#include "analysis/batch/batch_autocal.h"
#include "analysis/batch/batch_peak_picker.h"
#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// The kinds of files a batch takes.
enum BatchFileKind {
    BATCH_KIND_QUARN = 0,
    BATCH_KIND_ODYSSEY = 1,
    BATCH_KIND_XCALIBUR = 4,
    BATCH_KIND_XMASS = 5,
    BATCH_KIND_WOX = 7,
};

struct BatchRunSettings {
    int kind = BATCH_KIND_QUARN;
    // Processing (the processing chain's settings for the run).
    int baseline = 1;
    int truncations = 0;
    int apodization = 0;
    int zeroFills = 1;
    // "Recalibrate": every record gets A and B before processing.
    bool recalibrate = false;
    double a = 0, b = 0;
    bool findPeaks = true;
    BatchPeakSettings peaks; // peaks.snMode: "Include S/N"
    int decimals = 4;        // m/z decimals of the lists
    // Max-peak CSV: written when `maxPeakPath` is set, one window per include row.
    std::string maxPeakPath;
    bool stats = false; // group statistics (needs S/N)
    bool freq = false;  // frequency columns (needs S/N)
    // Auto-calibration against the reference masses; its lists use `autoCalDecimals`.
    bool autoCalibrate = false;
    AutoCalSettings autoCal;
    int autoCalDecimals = 4;
};

// Reads scan `scan` (from 1; 0 for files of one spectrum) of a file into the record: 0, -1 with
// the reason in the report, or kNotThisKind for a file of another kind than the reader's.
inline constexpr int kNotThisKind = -2;
using BatchReader =
    std::function<int(const std::string& path, int scan, SpectrumRecord& record, ReadReport& report)>;

// What became of one file.
struct BatchFileOutcome {
    std::string path;
    bool skipped = false; // the file could not be read or processed; `reason` says why
    std::string reason;
    bool notDataFile = false;            // the reader did not recognise the file's kind
    std::vector<ReaderMessage> messages; // what the user is to be shown, in order
    std::vector<std::string> outputs;    // files written for it
    int peakCount = 0;                   // peaks of its (last) list
};

struct BatchProgress {
    int done = 0; // files handled
    int total = 0;
    std::string name;       // file name of the last file handled
    double secondsLeft = 0; // estimate from the files handled so far
};

struct BatchHooks {
    BatchReader read;                    // empty: the reader of the run's kind (Quarn, Odyssey, Xcalibur)
    bool readOnCaller = false;           // the reader asks the user: every file on the calling thread
    int workers = 0;                     // files at a time; 0: one per core (as memory allows)
    std::function<bool()> stopRequested; // polled on the calling thread between files
    const std::atomic<bool>* paused = nullptr; // while set (a question on the screen) no file is started
    std::function<void(const BatchFileOutcome&, const BatchProgress&)> fileDone; // in list order
    // As each file's processing ends (its outputs written), with the number ended so far, out of
    // list order: on the worker's thread when files run side by side, while the calling thread
    // may be held (a question on the screen) before it takes the file's row.
    std::function<void(int ended, int total)> fileEnded;
    std::function<void()> idle;                        // while waiting for workers (keeps a window alive)
    std::function<void(int scan, int scans)> scanDone; // Xcalibur files
};

struct BatchReport {
    int status = 0;                      // 0; -1 when the run could not start (`messages` says why)
    std::vector<ReaderMessage> messages; // run-level failures (summary files)
    std::vector<BatchFileOutcome> files; // files handled, in list order
    std::vector<std::string> outputs;    // CSV files written
    bool stopped = false;
    int skippedCount() const;
};

// The standard reader of a kind (Quarn, Odyssey, Xcalibur); empty for others.
BatchReader StandardBatchReader(int kind);

// Runs the batch over `files` (already in their order). Sets the processing chain's settings
// from `settings` for the run.
BatchReport RunBatch(const std::vector<std::string>& files, const BatchRunSettings& settings,
                     const BatchHooks& hooks);

// The end-of-run message: "Batch File Processing Finished.", and for a stopped run that it was
// stopped and which files of `files` were not processed (the first 20 by name).
std::string BatchFinishedText(const BatchReport& report, const std::vector<std::string>& files);

// Sort order of the file list: paths compared upper-cased, byte by byte.
bool SortByName(const std::string& a, const std::string& b);
