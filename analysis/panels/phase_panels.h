// Panel constants of the phase tools' resource file "phase.uir". Each panel's own constants and
// definition live in phase/<name>.h/.cpp.
#pragma once

inline constexpr const char* kPhaseUir = "phase.uir";

enum PhasePanel {
    PHASE = 1, // "Phasing the Data"
};
