// The panels of "batchphaseseek.uir": the two queue panels of the batch phase seeker
// (BATCH_PS with the sweep-rate range in Hz/us and the frequencies in Hz, BATCH_PS2 with two
// excitation times and the frequencies in kHz) and the three m/z region panels.
#pragma once

inline constexpr const char* kBatchPhaseSeekUir = "batchphaseseek.uir";

enum BatchPhaseSeekPanel {
    BATCH_PS = 1,
    BATCH_PS2 = 2,
    PSREG = 3,
    PSREG2 = 4,
    PSREG3 = 5,
};

// Controls of both queue panels. BATCH_PS2 holds LOSWEEPTIME and HISWEEPTIME in the places of
// LOWERSWEEP and UPPERSWEEP, MAXSCORE in that of BESTSCORE, and has THERMOLOAD and the two
// use-ranges boxes of its region panels.
enum BatchPsControl {
    BATCH_PS_LOWERSWEEP = 2,
    BATCH_PS_UPPERSWEEP,
    BATCH_PS_SWEEPPTS,
    BATCH_PS_LOWERDELAY,
    BATCH_PS_UPPERDELAY,
    BATCH_PS_DELAYPTS,
    BATCH_PS_CENTERPOINT,
    BATCH_PS_LOWER,
    BATCH_PS_UPPER,
    BATCH_PS_FINALFREQ,
    BATCH_PS_INITFREQ,
    BATCH_PS_FIT,
    BATCH_PS_INIT_C,
    BATCH_PS_ITERATE_C,
    BATCH_PS_USEDELAYF,
    BATCH_PS_VISUALIZE,
    BATCH_PS_BASELINE,
    BATCH_PS_CURRSWEEP,
    BATCH_PS_CURRDELAY,
    BATCH_PS_CURRSCORE,
    BATCH_PS_OPTSWEEP,
    BATCH_PS_OPTDELAY,
    BATCH_PS_BESTSCORE,
    BATCH_PS_OPTCTERM,
    BATCH_PS_OPTCTERM_2,
    BATCH_PS_PROGRESS,
    BATCH_PS_THREADS,
    BATCH_PS_GRAPH,
    BATCH_PS_DISPLAY,
    BATCH_PS_SAVE,
    BATCH_PS_FILES,
    BATCH_PS_LOAD,
    BATCH_PS_GO,
    BATCH_PS_BREAKCTRL,
    BATCH_PS_BREAK,
    BATCH_PS_CLOSE,
    BATCH_PS_TIME,
    BATCH_PS_DEBUG,
    BATCH_PS_TRUNC,
    BATCH_PS_FILLS,
    BATCH_PS_APOD,
    BATCH_PS_PROCESS,
    BATCH_PS_USETRUNCS,
    BATCH_PS_USERANGES,
    BATCH_PS_USERANGES3,
    BATCH_PS_THERMOLOAD,
    BATCH_PS_SKIPPED, // files skipped, with the reason
    // The optimiser (BATCH_PS2 has no threaded grid) and the threaded seeker's switches.
    BATCH_PS_OPTIMIZER, // 0 sequential grid, 1 threaded grid (step tables), 2 threaded tasks
    BATCH_PS_SWAP,      // the tasks take FINALFREQ as the initial and INITFREQ as the final frequency
    BATCH_PS_MODE,      // 0 "Sweep Major Search", 1 "Delay Major Search"
    BATCH_PS_SCOREMODE, // the tasks' score kinds
};
inline constexpr int kOptimizerSequential = 0, kOptimizerThreadedGrid = 1, kOptimizerThreadedTasks = 2;
// The grid BATCH_PS opens with: sweep rates (Hz/us) and delays (ms).
inline constexpr double kBatchPsSweepLow = 149.0, kBatchPsSweepHigh = 151.0;
inline constexpr double kBatchPsDelayLow = 0.4, kBatchPsDelayHigh = 0.8;
inline constexpr int BATCH_PS2_LOSWEEPTIME = BATCH_PS_LOWERSWEEP;
inline constexpr int BATCH_PS2_HISWEEPTIME = BATCH_PS_UPPERSWEEP;
inline constexpr int BATCH_PS2_MAXSCORE = BATCH_PS_BESTSCORE;
inline constexpr int BATCH_PS2_USERANGES2 = BATCH_PS_USERANGES;

// Controls of the region panels (PSREG3 has no width and no file button).
enum PsRegControl {
    PSREG_REGIONS = 2,
    PSREG_DONE,
    PSREG_MZTABLE,
    PSREG_MZWIDTH,
    PSREG_FILELOAD,
};
