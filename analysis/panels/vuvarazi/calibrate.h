// The calibration panel CALIBRATE ("Quarn Calibration") of "vuvarazi.uir": the calibrant table,
// the constants of the standard law and the commands that fit, apply and save them.
#pragma once

enum CalibrateControl {
    CALIBRATE_TABLE =
        2, // Number, Frequency, Theoretical, Measured, Error (ppm), Scaled Abun, Relative Abun, S/N
    CALIBRATE_KENFIT = 3,
    CALIBRATE_ABUNHI = 4,
    CALIBRATE_ABUNLO = 5,
    CALIBRATE_RMS = 6,
    CALIBRATE_POINTS = 7,
    CALIBRATE_B = 8, // magnetic field, tesla
    CALIBRATE_TRAPS = 9,
    CALIBRATE_INPUT = 10,
    CALIBRATE_BTERM = 11,
    CALIBRATE_ATERM = 12,
    CALIBRATE_APPLY = 13,
    CALIBRATE_DELETE = 14,
    CALIBRATE_CALCULATE = 15,
    CALIBRATE_CLOSE = 16,
    CALIBRATE_LOAD = 17,
    CALIBRATE_RECAL_MULTIPLE = 18,
    CALIBRATE_RECAL_SINGLE = 19,
    CALIBRATE_SAVECSV = 20,
    CALIBRATE_SAVE = 21,
    CALIBRATE_ABUNDWEIGHT = 22,
    CALIBRATE_WALKING = 23,
    CALIBRATE_WALKPTS = 24, // calibrants per walking segment
    CALIBRATE_ODDEVEN = 25,
};

// Table columns, from 1.
enum CalibrateTableColumn {
    CALCOL_NUMBER = 1,
    CALCOL_FREQUENCY = 2,
    CALCOL_THEORETICAL = 3,
    CALCOL_MEASURED = 4,
    CALCOL_ERROR = 5, // text: empty for rows without a theoretical m/z
    CALCOL_SCALED = 6,
    CALCOL_RELATIVE = 7,
    CALCOL_SN = 8,
};
