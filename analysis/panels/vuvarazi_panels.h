// Panel and menu-bar constants of the main resource file "vuvarazi.uir". Each panel's own
// controls and its definition live in vuvarazi/<panel>.h/.cpp and register themselves with
// the resource through ui::PanelRegistrar.
#pragma once

inline constexpr const char* kVuvaraziUir = "vuvarazi.uir";

enum VuvaraziPanel {
    PARENT = 1,
    PROCESS = 2,
    ANALYZE = 3,
    CALIBRATE = 4,
    PREFTAB = 5,
    PREFTAB_GENERAL = 6, // tab pages of PREFTAB, in order
    PREFTAB_SETTINGS = 7,
    PREFTAB_GRAPH = 8,
    PREFTAB_PETRO1 = 9,
    PREFTAB_PETRO2 = 10,
    COMPANEL = 11,
    RECALSPEC = 12,
    COPYRIGHT = 13,
    PEAKLIST = 14,
    PEAKLIST2 = 15,
    TITLE = 16,
    KENDRICK = 17,
    HDHELPER = 18,
    ZIP = 19,
    CHANGECAL = 20,
    CHANGECAL2 = 21,
    UPDATECAL = 22,
};

enum VuvaraziMenuBar {
    PARENTMENU = 1,
};
