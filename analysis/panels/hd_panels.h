// Panel constants of the HDX batch resource file "hd.uir". Each panel's controls and its
// definition live in hd/<panel>.h/.cpp.
#pragma once

inline constexpr const char* kHdUir = "hd.uir";

enum HdUirPanel {
    BATCH_HD = 1,  // "Batch HD File Processing"
    LOOKUP = 2,    // "Batch HD Lookup Table"
    LOOKUP_2 = 3,  // "Temporary Batch HD Lookup Table"
    ADDLOOKUP = 4, // "Add item to Lookup Table"
    QUIETHD = 5,   // "HDX Batch File Processing" (silent runs)
    RESULTS = 6,   // "Results Panel"
};
