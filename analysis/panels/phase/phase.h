// The phasing panel PHASE ("Phasing the Data") of "phase.uir": the settings of the phasing run
// and its two Go buttons.
#pragma once

enum PhaseControl {
    PHASE_BASEFILE = 2,       // check box "Subtract Background File"
    PHASE_BASELINE = 3,       // check box "Zero DC Offset"
    PHASE_APOD = 4,           // ring "Apodization"
    PHASE_GO2 = 5,            // "Go (without the extra point)"
    PHASE_GO = 6,             // "Go (with the extra point)", the panel's default button
    PHASE_PROCESS = 7,        // ring "Process Control"
    PHASE_TRUNC = 8,          // numeric "Truncations"
    PHASE_FILLS = 9,          // numeric "Zerofills"
    PHASE_ESWITCH = 10,       // "Exclude Excite from Apod"
    PHASE_AUTOZERO_DET = 11,  // "Auto Zero Data File"
    PHASE_AUTOZERO_EX = 12,   // "Auto Zero Excite File"
    PHASE_ANALYTICAL = 14,    // "Analytical Solution Only"
    PHASE_ROLLCORRECT = 15,   // "Correct Baseline Roll"
    PHASE_PROCESSEXCITE = 16, // "Zoom to Excite Conditions"
    PHASE_CLOSE = 17,         // "Close Panel ?"
    PHASE_DISPERSION = 21,    // "Display Dispersion Data"
    PHASE_APODFIRST = 22,     // "Apodize Before Phasing"
    PHASE_XTRA_DATA = 23,     // "Extra Time (ms)" of the data file
    PHASE_XTRA_EXCITE = 24,   // extra time of the excite file
    PHASE_BATCH = 25,
    PHASE_MANUAL = 27,
    PHASE_PLUSTEN = 28,    // "+10us"
    PHASE_PLUSONE = 29,    // "+1us"
    PHASE_NSPEEDY = 30,    // full one-degree scan with the phase-scores file
    PHASE_PELKSCTERM = 31, // "Pelk's Polarity"
    PHASE_PELKSWAY = 32,   // "Pelk's Algorithm"
    PHASE_INVERSE = 33,
    PHASE_SPECIAL = 34, // "Special"
    PHASE_FLIPDATA = 35,
    PHASE_TEST_2 = 36,
    PHASE_TEST = 37,
    PHASE_ZEROSPEC = 38,    // zero the phased slot between the cursors
    PHASE_ZEROEXCITE = 39,  // zero the second slot between the cursors
    PHASE_MANUALPANEL = 40, // show the manual phasing panel
};
