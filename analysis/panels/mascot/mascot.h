// The search-submission panel MASCOT ("Mascot") of "Mascot.uir".
#pragma once

enum MascotControl {
    MASCOT_NAME = 2,            // "Name*"
    MASCOT_EMAIL = 3,           // "Email*"
    MASCOT_SEARCH_TITLE = 4,    // "Search Title*"
    MASCOT_FIXED_MOD = 5,       // check list: "none", then the 40 modifications
    MASCOT_VARIABLE_MOD = 6,    // check list of the same items
    MASCOT_MS_MS_TOL = 7,       // fragment tolerance
    MASCOT_MS_MS_TOL_SCALE = 8, // ring "Da", "mmu"
    MASCOT_MONOISO = 9,         // paired with AVERAGE
    MASCOT_AVERAGE = 10,
    MASCOT_PEPTIDE_CHARGE = 11, // ring "Mr", "1+", ...
    MASCOT_PRECURSOR = 12,      // m/z
    MASCOT_PROFILE = 13,        // profile list: label the name, value the path
    MASCOT_LOAD = 14,
    MASCOT_ADD = 15,
    MASCOT_REMOVE = 16,
    MASCOT_STORE = 17,
    MASCOT_RESETCTRL = 18,
    MASCOT_CANCEL = 19,
    MASCOT_RUN = 20,              // "Submit Query"
    MASCOT_TAXONOMY = 21,         // shown, read by no operation
    MASCOT_MISSED_CLEAVAGES = 22, // shown, read by no operation
    MASCOT_PROTEIN_MASS = 23,     // shown, read by no operation
    MASCOT_ICAT = 24,             // shown, read by no operation
    MASCOT_PEPTIDE_TOL = 25,      // shown, read by no operation
    MASCOT_PEPTIDE_TOL_SCALE = 26,
    MASCOT_PCHARGE = 27,
    MASCOT_INSTRUMENT = 28,
    MASCOT_REPORT_TOP = 29,
    MASCOT_ENZYME = 30,
    MASCOT_INBOX = 31,        // the search server's inbox folder (a user setting)
    MASCOT_INBOX_BROWSE = 32, // chooses it
};

// The items of FIXED_MOD and VARIABLE_MOD: "none" first, where it is seen without scrolling,
// then modification m (0 .. 39, in the order of the modification names) at m + 1.
inline constexpr int kMascotNoneItem = 0;
inline constexpr int MascotModificationItem(int modification) {
    return modification + 1;
}
