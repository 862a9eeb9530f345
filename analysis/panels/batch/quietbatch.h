// The QUIETBATCH panel ("Batch File Processing") of "batch.uir": the small progress panel of
// a silent batch run.
#pragma once

enum QuietBatchControl {
    QUIETBATCH_TEXTBOX = 2,
    QUIETBATCH_LEFT = 3,     // "Files to be processed"
    QUIETBATCH_TOTAL = 4,    // "Total files"
    QUIETBATCH_FAILED = 5,   // "Failed files"
    QUIETBATCH_PASSED = 6,   // "Successful files"
    QUIETBATCH_SCANS = 7,    // slide "Scans"
    QUIETBATCH_PROGRESS = 8, // slide "Progress"
    QUIETBATCH_CANCEL = 9,
};
