// Panel constants of the petroleum resource file "petro.uir": the PETRO panel ("Petro Panels")
// with its five tab pages and the error-plot window PPLOTPANEL. Each panel's own controls and
// its definition live in petro/<panel>.h/.cpp.
#pragma once

inline constexpr const char* kPetroUir = "petro.uir";

enum PetroPanel {
    PETRO = 1,
    CARBONNUM = 2, // tab pages of PETRO, in tab order
    CLASS = 3,
    DBENUM = 4,
    PROCESSED = 5,
    KENDRICK2 = 6,
    PPLOTPANEL = 7,
    PDAEMON = 8, // "Petro Daemon", the status window of the unattended jobs
};

// Tab indices of the pages on PETRO_TAB.
enum PetroPage {
    PETRO_PAGE_CARBONNUM = 0,
    PETRO_PAGE_CLASS = 1,
    PETRO_PAGE_DBENUM = 2,
    PETRO_PAGE_PROCESSED = 3,
    PETRO_PAGE_KENDRICK2 = 4,
};
