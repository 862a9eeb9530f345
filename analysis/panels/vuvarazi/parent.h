// The main window PARENT of "vuvarazi.uir".
#pragma once

enum ParentControl {
    PARENT_NPTEXT = 2, // text kept at the lower right corner
    PARENT_PTEXT = 3,  // petroleum-mode marker, shown while the PETRO switch is on
    PARENT_PETRO = 4,  // petroleum-mode switch
    PARENT_P = 5,      // P, P_2 ... P_14: switches kept in the top left corner
    PARENT_P_2 = 6,
    PARENT_P_3 = 7,
    PARENT_P_4 = 8,
    PARENT_P_5 = 9,
    PARENT_P_6 = 10,
    PARENT_P_7 = 11,
    PARENT_P_8 = 12,
    PARENT_P_9 = 13,
    PARENT_P_10 = 14,
    PARENT_P_11 = 15,
    PARENT_P_12 = 16,
    PARENT_P_13 = 17,
    PARENT_P_14 = 18,
    PARENT_JPEG = 19, // repeats the last picture save of the print-save board
};
