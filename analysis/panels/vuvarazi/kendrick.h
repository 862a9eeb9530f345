// The "Kendrick Peaks Found" panel KENDRICK of "vuvarazi.uir": the Kendrick list and the
// commands that select series, calibrate from them, label the plot and save the report.
#pragma once

enum KendrickControl {
    KENDRICK_NUMBER = 2, // list with check marks, one row per Kendrick entry
    KENDRICK_CHECKFORMULA = 3,
    KENDRICK_KILL_LABEL = 4,
    KENDRICK_LABEL = 5,
    KENDRICK_CLOSE = 6,
    KENDRICK_ACALIBRATE = 7,
    KENDRICK_QUICKCAL = 8,
    KENDRICK_NEXTMAX = 9,
    KENDRICK_FINDMAX = 10,
    KENDRICK_LOCATE = 11,
    KENDRICK_CALIBRATE = 12,
    KENDRICK_SAVE2 = 13, // report with heights
    KENDRICK_SAVE3 = 14, // full report
    KENDRICK_SAVE = 15,  // report with relative abundances
    KENDRICK_K_SEARCH = 16,
    KENDRICK_FORMLA_CALCULATOR = 17,
    KENDRICK_STRING = 18,   // search text
    KENDRICK_SEARCHED = 19, // row of the last hit, -1 none
    KENDRICK_PERCENT2 = 20,
    KENDRICK_PERCENT = 21,
    KENDRICK_RMS_OUTLIER = 22,
    KENDRICK_RMS = 23,
    KENDRICK_CURR_K_ABUN = 24, // summed abundance of the series selected last
    KENDRICK_MINSERIES = 25,   // fewest members of a series FINDMAX and NEXTMAX consider
};

// Size limits of the panel.
inline constexpr int kKendrickPanelWidth = 864;
inline constexpr int kKendrickPanelMinHeight = 497;
// The top of the peak list, below the top row of commands and the list's two lines of headings.
inline constexpr int kKendrickListTop = 80;
