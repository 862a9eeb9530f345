// The Processing Options panel PROCESS of "vuvarazi.uir".
#pragma once

enum ProcessControl {
    PROCESS_TRUNCATE = 2,  // numeric "Truncations"
    PROCESS_ZEROFILL = 3,  // numeric "Zerofills"
    PROCESS_APODIZE = 4,   // ring "Apodization"
    PROCESS_WINDOW = 5,    // switch "Whole Spectrum" / "Window Between Cursors"
    PROCESS_TRANSFORM = 6, // ring "Transform"
    PROCESS_OK = 7,
    PROCESS_CANCEL = 8,
    PROCESS_BASELINE = 9,      // check box "Baseline Correct"
    PROCESS_AUTO_PROCESS = 10, // check box "Auto Process"
};
