// The panels of "phase_optimize.uir": PHASEOPT ("Peak Phase Optimization Panel"), the desk of the
// empirical phase optimisation; MEXCITE ("Manual Excite Conditions"); TALK ("Automatic Phase
// Optimization"), which holds the frames of an every-point run.
#pragma once

enum PhaseoptControl {
    PHASEOPT_NUMSTEPS = 2,
    PHASEOPT_FREQ = 3,
    PHASEOPT_DELTAPHASE = 5,
    PHASEOPT_INITIALPHASE_D = 6,
    PHASEOPT_FINALPHASE_D = 7,
    PHASEOPT_INITIALPHASE_R = 8,
    PHASEOPT_FINALPHASE_R = 9,
    PHASEOPT_GRAPH = 10,
    PHASEOPT_GRAPH2 = 11,
    PHASEOPT_GRAPH3 = 12,
    PHASEOPT_BESTPHASE = 13,
    PHASEOPT_MAXABUN = 14,
    PHASEOPT_SLOPE = 15,
    PHASEOPT_CALCULATE = 17,
    PHASEOPT_REFINE = 18,
    PHASEOPT_BATCHCAL2 = 19,
    PHASEOPT_BATCHCAL = 20,
    PHASEOPT_APPLYPHASE = 21,
    PHASEOPT_CANCEL = 22,
    PHASEOPT_CSV = 23,
    PHASEOPT_GRAPH2HAN = 24,
    PHASEOPT_PEAKS = 25,
    PHASEOPT_CANCEL2 = 26,
    PHASEOPT_SILENT = 27,
    PHASEOPT_ALLPOINTS = 28,
    PHASEOPT_UNWRAP = 29,
    PHASEOPT_BEGINMZ = 30,
    PHASEOPT_ENDMZ = 31,
    PHASEOPT_FIT = 32,
    PHASEOPT_VISUALIZE = 33,
    PHASEOPT_VISUALIZE2 = 34,
    PHASEOPT_SAVEBMP = 35,
    PHASEOPT_SHORTCUT = 36,
    PHASEOPT_ADAPTIVE = 37,
    PHASEOPT_MANEXCITE = 38,
    PHASEOPT_PHASESEEK = 39,
    PHASEOPT_APPLYCLOSE = 40,
    PHASEOPT_METHOD = 44,  // scoring of the every-point run
    PHASEOPT_LOWFIL = 45,  // the unattended job's baseline filter: bins kept,
    PHASEOPT_FREQSEC = 46, // passes,
    PHASEOPT_FLIP = 47,    // and the side of the window's spectrum they are kept on
};

enum MexciteControl {
    MEXCITE_LOF = 2,
    MEXCITE_HIF = 3,
    MEXCITE_SWEEP = 4,
    MEXCITE_DELAY = 5,
    MEXCITE_BW = 6,
    MEXCITE_CENTER = 7,
    MEXCITE_DONE = 8,
    MEXCITE_CANCEL = 9,
};

enum TalkControl {
    TALK_GRAPH = 2,
    TALK_GRAPH2 = 3,
};
