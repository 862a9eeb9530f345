// Panel constants of the batch resource file "batch.uir". Each panel's controls and its
// definition live in batch/<panel>.h/.cpp.
#pragma once

inline constexpr const char* kBatchUir = "batch.uir";

enum BatchUirPanel {
    BATCH = 1, // "Batch File Processing"
};
