// The remote petroleum panel DROVANE of "remote.uir": the controls the class filter reads (the
// N, O and S rows of "Elemental Constraints", the porphyrin switches with their allowed-class
// switches, the test class and its button). The panel's other settings join with the
// unattended job pipeline.
#pragma once

enum DrovaneControl {
    DROVANE_NMIN = 2,
    DROVANE_NMAX = 3,
    DROVANE_OMIN = 4,
    DROVANE_OMAX = 5,
    DROVANE_SMIN = 6,
    DROVANE_SMAX = 7,
    DROVANE_VPORPHORIN = 8,  // "Allow N4V104"
    DROVANE_NIPORPHORIN = 9, // "Allow N4Ni"
    DROVANE_TESTCLASS = 10,
    DROVANE_N4V1O4 = 11, // allowed class of the recalibration series
    DROVANE_N4NI1 = 12,
    DROVANE_TESTHALVORN = 13,
    DROVANE_CONSTRAINTS = 14, // "Elemental Constraints" frame
};
