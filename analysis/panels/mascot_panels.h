// Panel constants of the search-submission resource "Mascot.uir".
#pragma once

inline constexpr const char* kMascotUir = "Mascot.uir";

enum MascotPanel {
    MASCOT = 1,
};
