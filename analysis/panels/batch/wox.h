// The WOX panel ("Wox Special") of "batch.uir": the transient splitter's settings and progress.
#pragma once

enum WoxControl {
    WOX_NUMBER = 2,     // ring "Number of Files to Create"
    WOX_PROCESSPTS = 3, // ring "Process Points"
    WOX_STEP = 4,       // ring "Step Size"
    WOX_SKIP = 5,       // numeric "Initial Datapoints to Skip"
    WOX_AVAIL = 6,      // numeric indicator "Available Points"
    WOX_USED = 7,       // numeric indicator "Required Points"
    WOX_WARN = 8,       // LED "Warning Light"
    WOX_MAXFILES = 9,   // check box "Create Maximum Number of Files"
    WOX_QUARN = 10,     // check box "Show Files In QUARN"
    WOX_PANELS = 11,    // numeric "Available panels"
    WOX_SAVE = 12,      // check box "Save Files to Disk"
    WOX_TYPE = 13,      // ring "Filetype": 0 CSV spectrum, 1 Quarn data file
    WOX_NAME = 14,      // string "Filename"
    WOX_BROWSE = 15,    // button "..."
    WOX_PROCESS = 16,   // check box "Process Automatically"
    WOX_DOMAIN = 17,    // ring "Domain": 0 time, 1 m/z, 2 frequency, 3 data points
    WOX_BASELINE = 18,  // check box "Baseline Correct"
    WOX_TRUNCATE = 19,  // numeric "Truncations"
    WOX_ZEROFILL = 20,  // numeric "Zerofills"
    WOX_APODIZE = 21,   // ring "Apodization"
    WOX_COF = 22,       // check box "Center Of Frequency"
    WOX_COFTHRESH = 23, // numeric "Threshold"
    WOX_PLOTCOF = 24,   // check box "Plot Center Of Frequency"
    WOX_ZOOM = 25,      // check box "Zoom to specific range (Units of Domain)"
    WOX_MIN = 26,       // numeric "Minimum Value"
    WOX_MAX = 27,       // numeric "Maximum Value"
    WOX_PLOT = 28,      // check box "Plot Freq or m/z versus Fraction Number"
    WOX_SWITCH = 29,    // check box "Switch Units to Datapoints"
    WOX_PROGRESS = 30,  // slide "File Progress"
    WOX_OK = 31,        // "__Process"
    WOX_STOP = 32,      // "__Stop"
    WOX_CANCEL = 33,    // "__Cancel"
    WOX_TEXT = 34,      // the text describing the splitter's use
};
