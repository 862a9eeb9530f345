// The Excitation page of INSTRUMENT: the selected event's excitation waveform and the state of
// the waveform memory.
#pragma once

enum ExcitationControl {
    EXCITATION_MODE = 2,
    EXCITATION_AMPLITUDE = 3,
    EXCITATION_STARTFREQ = 4,
    EXCITATION_NICLOCKRATE = 5,
    EXCITATION_MSMS_DATACOUNT = 6,
    EXCITATION_ENDFREQ = 7,
    EXCITATION_CHIRPRATE = 8,
    EXCITATION_MSMS_CUTOFF = 9,
    EXCITATION_MSMS_BANDWIDTH = 10,
    EXCITATION_CLOCKRATE = 11,
    EXCITATION_OUTFILTER = 12,
    EXCITATION_SFELENGTH = 13,
    EXCITATION_SWIFTFILE = 14,
    EXCITATION_LOADSWIFT = 15,
    EXCITATION_LOOPS = 16,
    EXCITATION_DATACOUNT = 17,   // waveform points
    EXCITATION_WAVES_AVAIL = 18, // free pages of the waveform memory
    EXCITATION_PAGE0WARN = 19,   // light: a long waveform holds the block from page 0
    EXCITATION_TOTMEMWARN = 20,  // light: the waveforms do not fit
    EXCITATION_CURRENT = 21,
    EXCITATION_MEM_AVAIL = 22,
};
