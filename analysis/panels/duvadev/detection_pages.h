// The four detection pages of INSTRUMENT, one per digitizer that may have recorded the data;
// the viewer keeps the one that matches the data file.
#pragma once

#include <string>

enum DetectionControl {
    DETECTION_MODE = 2,
    DETECTION_REFFREQ = 3,
    DETECTION_FILTERFREQ = 4,
    DETECTION_DATACOUNT = 5,
    DETECTION_APODIZATION = 6,
    DETECTION_HP_BW = 7, // ring of the HP bandwidths 20480000 / 2^i, values 0 to 24
    DETECTION_BANDWIDTH = 8,
    DETECTION_HP_AMP = 9,
    DETECTION_AMPLITUDE = 10,
    DETECTION_PLUS_MINUS = 11,
    DETECTION_CURRENT = 12,
};

enum DetectHpControl {
    DETECT_HP_MODE = 2,
    DETECT_HP_REFFREQ = 3,
    DETECT_HP_FILTERFREQ = 4,
    DETECT_HP_DATACOUNT = 5,
    DETECT_HP_PROCESSCOUNT = 6,
    DETECT_HP_APODIZATION = 7,
    DETECT_HP_BW = 8, // ring of the HP bandwidths, as DETECTION_HP_BW
    DETECT_HP_AMP = 9,
    DETECT_HP_PLUS_MINUS = 10,
    DETECT_HP_CURRENT = 11,
};

enum DetectTekControl {
    DETECT_TEK_MODE = 2,
    DETECT_TEK_REFFREQ = 3,
    DETECT_TEK_FILTERFREQ = 4,
    DETECT_TEK_DATACOUNT = 5,
    DETECT_TEK_PROCESSCOUNT = 6,
    DETECT_TEK_APODIZATION = 7,
    DETECT_TEK_BANDWIDTH = 8,
    DETECT_TEK_AMPLITUDE = 9,
    DETECT_TEK_CURRENT = 10,
};

enum DetectNiControl {
    DETECT_NI_MODE = 2,
    DETECT_NI_REFFREQ = 3,
    DETECT_NI_FILTERFREQ = 4,
    DETECT_NI_DATACOUNT = 5,
    DETECT_NI_DATA_AVAIL = 6,
    DETECT_NI_PROCESSCOUNT = 7,
    DETECT_NI_APODIZATION = 8,
    DETECT_NI_BW = 9, // ring of the NI bandwidths 64000000 / 2^(i + 1), values in Hz
    DETECT_NI_AMP = 10,
    DETECT_NI_PLUS_MINUS = 11,
    DETECT_NI_CURRENT = 12,
    DETECT_NI_AUTOSTORE = 13,
    DETECT_NI_FILENAME = 14,
    DETECT_NI_PICK = 15,
    DETECT_NI_OVERRIDE = 16,
};

constexpr int kHpBandwidthItems = 25;
constexpr int kNiBandwidthItems = 16;

// A bandwidth as the HP bandwidth rings show it in frequency units ("10.24 MHz", "5.00 KHz").
std::string FrequencyItemLabel(double hz);
