// The CHANGECAL2 panel ("Change Odyssey Calibration") of "vuvarazi.uir": new constants A and B
// written into copies of chosen Odyssey data files.
#pragma once

enum Changecal2Control {
    CHANGECAL2_A = 2,
    CHANGECAL2_B = 3,
    CHANGECAL2_GO = 4,
    CHANGECAL2_CANCEL = 5,
    CHANGECAL2_PROGRESS = 6,
    CHANGECAL2_TEXTMSG = 7,
};
