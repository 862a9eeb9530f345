// The target-list panels of "hd.uir": LOOKUP ("Batch HD Lookup Table"), its temporary columns
// LOOKUP_2 ("Temporary Batch HD Lookup Table") that the worksheet import fills, and ADDLOOKUP
// ("Add item to Lookup Table").
#pragma once

enum LookupControl {
    LOOKUP_LIST = 2,
    LOOKUP_ADDLINE = 3,
    LOOKUP_DELLINE = 4,
    LOOKUP_CLEAR = 5,
    LOOKUP_IMPORTFILE = 6,
    LOOKUP_CANCEL = 7,
    LOOKUP_DONE = 8,
};

enum Lookup2Control {
    LOOKUP_2_MINMZ = 2,
    LOOKUP_2_MAXMZ = 3,
    LOOKUP_2_ERROR = 4,
    LOOKUP_2_MAXZ = 5,
    LOOKUP_2_MINZ = 6,
    LOOKUP_2_SEQUENCE = 7,
};

enum AddLookupControl {
    ADDLOOKUP_MIN_MZ = 2,
    ADDLOOKUP_MAX_MZ = 3,
    ADDLOOKUP_MINCHARGE = 4,
    ADDLOOKUP_MAXCHARGE = 5,
    ADDLOOKUP_TOL = 6,
    ADDLOOKUP_NTERM = 7,
    ADDLOOKUP_CTERM = 8,
    ADDLOOKUP_LABEL = 9,
    ADDLOOKUP_ADD = 10,
    ADDLOOKUP_DONE = 11,
};
