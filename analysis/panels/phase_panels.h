// Panel constants of the phase tools' resource file "phase.uir". Each panel's own constants and
// definition live in phase/<name>.h/.cpp.
#pragma once

inline constexpr const char* kPhaseUir = "phase.uir";

enum PhasePanel {
    PHASE = 1,    // "Phasing the Data"
    MPHASE = 2,   // "Manual Phasing Control"
    PHASEMAN = 3, // "Phase Manual"
};

inline constexpr const char* kPhaseOptimizeUir = "phase_optimize.uir";

enum PhaseOptimizePanel {
    PHASEOPT = 1, // "Peak Phase Optimization Panel"
    MEXCITE = 2,  // "Manual Excite Conditions"
    TALK = 3,     // "Automatic Phase Optimization"
};

inline constexpr const char* kPhaseseekUir = "phaseseek.uir";

enum PhaseseekPanel {
    PHASESEEK = 1, // "Phase Seeker"
};
