// Panel and menu-bar constants of the acquisition program's resource file "duvadev.uir", whose
// panels the experiment-script viewer shows read-only. Each panel's controls and definition
// live in duvadev/<panel>.h/.cpp.
#pragma once

inline constexpr const char* kDuvadevUir = "duvadev.uir";

enum DuvadevPanel {
    ACQ = 1,
    INSTRUMENT = 2,
    DETECT_HP = 3, // tab pages of INSTRUMENT, in order
    DETECTION = 4,
    DETECT_TEK = 5,
    DETECT_NI = 6,
    EXCITATION = 7,
    TRIGGER = 8,
    VOLTAGE = 9,
};

enum DuvadevMenuBar {
    ACQMENU = 1,
};
