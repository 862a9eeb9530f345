// The BATCH panel ("Batch File Processing") of "batch.uir": the search-range controls and the
// include and exclude tables that the peak-search callbacks drive. The batch run adds the
// rest of the panel.
#pragma once

enum BatchControl {
    BATCH_FPSTART = 2,      // numeric m/z
    BATCH_FPEND = 3,        // numeric m/z
    BATCH_INC_TABLE = 4,    // table of m/z ranges to include
    BATCH_EXC_TABLE = 5,    // table of m/z ranges to exclude
    BATCH_INC_NOTCHNUM = 6, // numeric row count of INC_TABLE
    BATCH_EXC_NOTCHNUM = 7, // numeric row count of EXC_TABLE
    BATCH_FREQ = 8,         // check box
    BATCH_NOISE = 9,        // check box
    BATCH_STATS = 10,       // check box
    BATCH_SIGNOISE = 11,    // check box
    BATCH_MAX = 12,         // check box
    BATCH_USEINCLUDE = 13,  // check box
    BATCH_USEEXCLUDE = 14,  // check box
};
