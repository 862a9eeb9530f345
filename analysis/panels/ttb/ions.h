// The ion panel IONS of "TTB.UIR": the ion table, sample count, bandwidth and output file of
// one theoretical transient.
#pragma once

enum IonsControl {
    IONS_DATACOUNT = 2, // ring "64" ... "32 MB", values 2^6 .. 2^25
    IONS_BW = 3,        // MHz
    IONS_A = 4,
    IONS_B = 5,
    IONS_IONS = 6,  // rows of the table
    IONS_TABLE = 7, // Amplitude, Tau, A, B, C, D, E
    IONS_FILENAME = 8,
    IONS_LOAD = 9,
    IONS_GO = 10,
    IONS_SCRAMBLE = 11,
    IONS_JITTER = 12, // µs
    IONS_COADDS = 13,
    IONS_DISPLAY = 14,
    IONS_OFFSET = 15, // ms, shown
    IONS_TAU_N50 = 16,
    IONS_TAU_N25 = 17,
    IONS_TAU_R = 18,
    IONS_TAUFILL = 19,
    IONS_AMPFILL = 20,
    IONS_FILL = 21,
    IONS_FILL_2 = 22,
    IONS_GRAPH = 23,
    IONS_JPEG = 24,
    IONS_PANEL = 25,
    IONS_SILENT = 26,
    IONS_TEXTMSG = 27,
};
