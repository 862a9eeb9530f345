// The BATCH panel ("Batch File Processing") of "batch.uir": the processing and peak-search
// settings of a batch run, the include and exclude tables, the summary switches, and the
// run's progress (file k of n, its name, the time left, the files skipped).
#pragma once

enum BatchControl {
    BATCH_FPSTART = 2,        // numeric m/z
    BATCH_FPEND = 3,          // numeric m/z
    BATCH_INC_TABLE = 4,      // table of m/z ranges to include
    BATCH_EXC_TABLE = 5,      // table of m/z ranges to exclude
    BATCH_INC_NOTCHNUM = 6,   // numeric row count of INC_TABLE
    BATCH_EXC_NOTCHNUM = 7,   // numeric row count of EXC_TABLE
    BATCH_FREQ = 8,           // check box
    BATCH_NOISE = 9,          // check box
    BATCH_STATS = 10,         // check box
    BATCH_SIGNOISE = 11,      // check box
    BATCH_MAX = 12,           // check box
    BATCH_USEINCLUDE = 13,    // check box
    BATCH_USEEXCLUDE = 14,    // check box
    BATCH_BASELINE = 15,      // check box "Baseline Correct"
    BATCH_TRUNCATE = 16,      // numeric "Truncations"
    BATCH_APODIZE = 17,       // ring "Apodization"
    BATCH_ZEROFILL = 18,      // numeric "Zerofills"
    BATCH_RECAL = 19,         // check box "Recalibrate"
    BATCH_A = 20,             // numeric calibration constant A
    BATCH_B = 21,             // numeric calibration constant B
    BATCH_FINDPEAKS = 22,     // check box "Find Peaks"
    BATCH_THRASH = 23,        // check box "THRASH Data"
    BATCH_FPMINWIDTH = 24,    // numeric "Minimum Peak Width"
    BATCH_FPTHRESD = 25,      // numeric "Threshold (%):"
    BATCH_FPNOISETHRESD = 26, // numeric "Noise Threshold (%):"
    BATCH_FPRELATIVE = 27,    // switch Absolute (0) / Relative (1)
    BATCH_SILENT = 28,        // check box "Silent"
    BATCH_PRECISION = 29,     // numeric "Decimal places"
    BATCH_SCALE = 30,         // numeric "Scale Factor"
    BATCH_AUTOCAL = 31,       // check box "Auto Calibrate"
    BATCH_FINISHED = 32,      // slide: files handled
    BATCH_FILENAME = 33,      // text: the file being processed
    BATCH_MESSAGE = 34,       // text: what the run does
    BATCH_TIMELEFT = 35,      // text: file k of n and the time left
    BATCH_BADFILES = 36,      // list: files skipped, with the reason
    BATCH_SCANS = 37,         // slide: scans of an Xcalibur file (shown while one runs)
    BATCH_OK = 38,            // "__Process"
    BATCH_STOP = 39,          // "__Stop"
    BATCH_CANCEL = 40,        // "__Cancel"
};
