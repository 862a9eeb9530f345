// The batch panel BATCHTTB ("Batch TTB") of "TTB.UIR": the grid of simulated experiments and
// the test masses of a batch study.
#pragma once

enum BatchTtbControl {
    BATCHTTB_MAG7 = 2,
    BATCHTTB_MAG9 = 3,
    BATCHTTB_MAG15 = 4,
    BATCHTTB_MAG21 = 5,
    BATCHTTB_DAMP90 = 6,
    BATCHTTB_DAMP75 = 7,
    BATCHTTB_DAMP50 = 8,
    BATCHTTB_DAMP10 = 9,
    BATCHTTB_DAMP5 = 10,
    BATCHTTB_MAGNITUDE = 11,
    BATCHTTB_ABSORBANCE = 12,
    BATCHTTB_POINTS_256 = 13,
    BATCHTTB_POINTS_512 = 14,
    BATCHTTB_POINTS_1024 = 15,
    BATCHTTB_POINTS_2048 = 16,
    BATCHTTB_POINTS_4096 = 17,
    BATCHTTB_POINTS_8192 = 18,
    BATCHTTB_POINTS_16384 = 19,
    BATCHTTB_POINTS_32768 = 20,
    BATCHTTB_SPACING1 = 21,
    BATCHTTB_SPACING2 = 22,
    BATCHTTB_SPACING6 = 23,
    BATCHTTB_SPACING12 = 24,
    BATCHTTB_SPACING18 = 25,
    BATCHTTB_CHARGE0 = 26,
    BATCHTTB_CHARGE1 = 27,
    BATCHTTB_CHARGE2 = 28,
    BATCHTTB_CHARGE3 = 29,
    BATCHTTB_RATIO1_0 = 30,
    BATCHTTB_RATIO1_1 = 31,
    BATCHTTB_RATIO2_1 = 32,
    BATCHTTB_RATIO5_1 = 33,
    BATCHTTB_RATIO10_1 = 34,
    BATCHTTB_LOMASS = 35,
    BATCHTTB_HIMASS = 36,
    BATCHTTB_MASSINCREMENT = 37,
    BATCHTTB_BW = 38, // Hz
    BATCHTTB_AMP = 39,
    BATCHTTB_TRAP = 40,
    BATCHTTB_DIRNAME = 41,
    BATCHTTB_DIRLOAD = 42,
    BATCHTTB_GO = 43,
    BATCHTTB_Canacel = 44,
    BATCHTTB_SILENT = 45,
    BATCHTTB_CLOSEPRED = 46,
    BATCHTTB_STOP = 47,   // ends a running study between test masses
    BATCHTTB_STATUS = 48, // the experiment and test mass being built
};

// The first check box of each grid dimension and the number of its boxes, in the order of the
// dimension tables of the batch study.
inline constexpr int kBatchTtbDimensionStart[] = {BATCHTTB_MAG7,       BATCHTTB_DAMP90,   BATCHTTB_MAGNITUDE,
                                                  BATCHTTB_POINTS_256, BATCHTTB_SPACING1, BATCHTTB_CHARGE0,
                                                  BATCHTTB_RATIO1_0};
inline constexpr int kBatchTtbDimensionSize[] = {4, 5, 2, 8, 5, 4, 5};
