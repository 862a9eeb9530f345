// The PETRO panel ("Petro Panels") of "petro.uir": the tab control with the Kendrick results
// and the four petroleum tables, the commands that fill and plot them, the no-hit repair and
// the buttons forwarded to the Kendrick panel.
#pragma once

// Size the panel keeps: the width is fixed; the resource's height is the minimum the user sizes
// it to. Where the screen holds no window that high beside the plots, it opens lower, down to
// the least height (its tab pages still show a dozen rows), laid out to its window.
inline constexpr int kPetroPanelWidth = 1130;
inline constexpr int kPetroPanelMinHeight = 665;
inline constexpr int kPetroPanelLeastHeight = 420;

enum PetroControl {
    PETRO_TAB = 2, // pages CARBONNUM, CLASS, DBENUM, PROCESSED, KENDRICK2
    PETRO_PROCESS = 3,
    PETRO_MASSERROR = 4,
    PETRO_SNERROR = 5,
    PETRO_MAKEEYECHART = 6, // shown once the tables are filled
    PETRO_SAVE = 7,         // undimmed once the tables are filled
    PETRO_FORMLA_CALCULATOR = 8,
    PETRO_CHECKFORMULA = 9,
    PETRO_FIXNOHITMAN = 10,
    PETRO_FIXNOHITAUTO = 11,
    PETRO_MINLIMIT = 12, // "Min Number"
    PETRO_LABEL = 13,
    PETRO_CLOSE = 14,
    PETRO_CALIBRATE = 15,
    PETRO_ACALIBRATE = 16,
    PETRO_KILL_LABEL = 17,
    PETRO_RMS = 18,
    PETRO_PERCENT = 19,
    PETRO_PERCENT2 = 20,
    PETRO_RMS_OUTLIER = 21,
    PETRO_ASSIGNED = 22,
    PETRO_PETROCHECK = 23,
};
