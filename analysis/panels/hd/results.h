// The run panels of "hd.uir": QUIETHD ("HDX Batch File Processing", the progress of a silent
// run) and RESULTS ("Results Panel", the ten result columns a run fills and the report writes).
#pragma once

enum QuietHdControl {
    QUIETHD_TEXT = 2,
    QUIETHD_TOTAL = 3,
    QUIETHD_LEFT = 4,
    QUIETHD_PASSED = 5,
    QUIETHD_FAILED = 6,
    QUIETHD_PROGRESS = 7,
    QUIETHD_CANCEL = 8,
};

enum ResultsControl {
    RESULTS_NAME = 2, // the ten list columns, in report order
    RESULTS_TIME = 3,
    RESULTS_SCANS = 4,
    RESULTS_HDX1 = 5,
    RESULTS_HDX2 = 6,
    RESULTS_HDX3 = 7,
    RESULTS_HDXAVE = 8,
    RESULTS_SD = 9,
    RESULTS_CHARGE = 10,
    RESULTS_MASS = 11,
    RESULTS_STOP = 12,
    RESULTS_SAVE = 13,
    RESULTS_CLOSE = 14,
    RESULTS_PROGRESS = 15,
};
