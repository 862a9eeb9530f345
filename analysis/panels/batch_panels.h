// Panel constants of the batch resource file "batch.uir". Each panel's controls and its
// definition live in batch/<panel>.h/.cpp.
#pragma once

inline constexpr const char* kBatchUir = "batch.uir";

enum BatchUirPanel {
    ADD = 1,        // "Co-Adding Spectra"
    BATCH = 2,      // "Batch File Processing"
    WOX = 3,        // "Wox Special"
    QUIETBATCH = 4, // "Batch File Processing" (silent run)
};
