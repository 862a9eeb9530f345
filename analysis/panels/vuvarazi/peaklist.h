// The hidden PEAKLIST panel of "vuvarazi.uir": the numeric columns of a peak search in list
// controls, item i of every list belonging to the same peak.
#pragma once

enum PeaklistControl {
    PEAKLIST_NUMBER = 2,           // peak number; value the peak's index + 1
    PEAKLIST_MZ = 3,               // m/z; value the apex position (data points)
    PEAKLIST_FREQUENCY = 4,        // frequency; value the frequency (Hz)
    PEAKLIST_ABUNDANCE = 5,        // 100 x height / spectrum maximum; value the height
    PEAKLIST_SCALED_ABUNDANCE = 6, // scale x height; value the height
    PEAKLIST_RP = 7,               // m/z / FWHM; value the FWHM (m/z)
    PEAKLIST_SN = 8,               // S/N; value the S/N
    PEAKLIST_VIEW = 9,             // numeric
    PEAKLIST_CLOSE = 10,
    PEAKLIST_SAVE = 11,
    PEAKLIST_CALIBRATE_AUTO = 12,
    PEAKLIST_CALIBRATE = 13,
};
