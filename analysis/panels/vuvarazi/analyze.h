// The peak-search panel ANALYZE ("Peak Search Options") of "vuvarazi.uir".
#pragma once

enum AnalyzeControl {
    ANALYZE_FPSTART = 2,        // numeric "Find Peak from m/z:"
    ANALYZE_FPEND = 3,          // numeric "Find Peak to m/z:"
    ANALYZE_FPMINWIDTH = 4,     // numeric "Minimum Peak Width"
    ANALYZE_FPRELTHRESD = 5,    // numeric "Abundance Threshold :"
    ANALYZE_FPNOISETHRESD = 6,  // numeric "Noise Threshold :"
    ANALYZE_SCALE = 7,          // numeric "Scale Factor"
    ANALYZE_FPRELATIVE = 8,     // switch "Absolute" / "Relative"
    ANALYZE_SNRATIO = 9,        // numeric "S/N ratio Threshold"
    ANALYZE_SHOULTHRESD = 10,   // numeric "S/N Shoulder Threshold"
    ANALYZE_SNWIDTH = 11,       // numeric "S/N Width (m/z)"
    ANALYZE_FULLWIDTH = 12,     // check box "Full Width"
    ANALYZE_PRECISION = 13,     // numeric "Decimals to display"
    ANALYZE_PRECISION2 = 14,    // numeric, decimals of abundances
    ANALYZE_FPSNAPTO = 15,      // button "Snap To Zoom Cursors"
    ANALYZE_FIND_SN_RATIO = 16, // button "Find Peaks by S/N __Ratio Threshold"
    ANALYZE_FIND = 17,          // button "Find Peaks by A__bundance Threshold"
    ANALYZE_CLOSE = 18,         // button "Close"
    ANALYZE_TABLE = 19,         // table "Notches to Exclude from Peak Picking": "Start m/z", "End m/z"
    ANALYZE_NOTCHNUM = 20,      // numeric "Number of Exclude Notches"
    ANALYZE_USEEXCLUDE = 21,    // check box "Exclude Regions from Peak Picking"
    ANALYZE_ACLOSE = 22,        // check box "Close  on Peak Processing"
};
