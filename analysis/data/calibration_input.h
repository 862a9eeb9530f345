// What the user gives on the calibration panel of the converted binary files (Wox and Brunto),
// which carry no calibration of their own: the constants, the number of points to read and the
// column to show.
#pragma once

#include <cstdint>

// The columns the panel offers (its Display ring's values).
enum DisplayColumn : int {
    DISPLAY_REAL = 0,        // Brunto: the real part
    DISPLAY_PHASE = 1,       // Brunto: atan(imaginary / real)
    DISPLAY_FIFTH = 3,       // Brunto: the fifth value of a record
    DISPLAY_IMAGINARY = 4,   // Brunto: the imaginary part
    DISPLAY_WOX_SAMPLES = 5, // Wox: the second value of a record
};

struct CalibrationInput {
    double a = 0;           // calibration constant A
    double b = 0;           // calibration constant B
    double trapVoltage = 0; // Vt
    int32_t pointCount = 0; // points to read
    int display = DISPLAY_WOX_SAMPLES;
};
