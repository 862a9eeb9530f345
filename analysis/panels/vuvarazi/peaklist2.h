// The "Peaks Found" panel PEAKLIST2 of "vuvarazi.uir": one checkable row per found peak.
#pragma once

enum Peaklist2Control {
    PEAKLIST2_NUMBER =
        2, // list with check marks: "m/z", "Frequency", "Rel Abundance", "Scaled Abundance", "S/N"
    PEAKLIST2_CLOSE = 3,
    PEAKLIST2_SAVE = 4,
    PEAKLIST2_SAVE2 = 5,
    PEAKLIST2_SAVE_2 = 6,
    PEAKLIST2_CALIBRATE_AUTO = 7,
    PEAKLIST2_CALIBRATE = 8,
    PEAKLIST2_LABEL = 9,
    PEAKLIST2_HDHELP = 10,
    PEAKLIST2_KENDRICK = 11,
    PEAKLIST2_KENFIT = 12, // numeric "Kendrick Fit (ppm)"
    PEAKLIST2_ABUNHI = 13, // numeric "Abun Fit Hi (%)"
    PEAKLIST2_ABUNLO = 14, // numeric "Abun Fit Lo (%)"
};
