// Panels of "deconv.uir": the mass-domain window, the two option panels of the plot window's
// deconvolution and the panel that shows a long deconvolution at work.
#pragma once

inline constexpr const char* kDeconvUir = "deconv.uir";

enum DeconvPanel {
    DECONV_MAIN = 1,      // the mass-domain window
    DECONV_OPTIONS = 2,   // "Deconvolute Options"
    DECONV_TRANSFORM = 3, // "Transform Options"
    DECONV_WORKING = 4,   // "Deconvolute": how far a long run has come, and its Stop button
};

enum DeconvMainControl {
    MAIN_SPECTRUM = 2,
    MAIN_COORDINATE = 3,
};

enum DeconvOptionsControl {
    OPTIONS_THRESHOLD = 2,
    OPTIONS_OKAY = 3,
};

enum DeconvTransformControl {
    TRANSFORM_MAXMASS = 2,
    TRANSFORM_ACCURACY = 3,
    TRANSFORM_OKAY = 4,
};

enum DeconvWorkingControl {
    WORKING_STATUS = 2,
    WORKING_STOP = 3,
};

enum DeconvMenuBar {
    MAINMENU = 1,
};

enum DeconvMainMenuItem {
    MAINMENU_FILE = 2,
    MAINMENU_FILE_PRINT = 3,
    MAINMENU_FILE_SAVESPEC = 4,
    MAINMENU_FILE_SEPARATOR = 5,
    MAINMENU_FILE_EXIT = 6,
};
