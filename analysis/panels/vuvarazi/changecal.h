// The CHANGECAL panel ("Change QUARN Calibration") of "vuvarazi.uir": new constants A and B
// written into copies of chosen Quarn data files.
#pragma once

enum ChangecalControl {
    CHANGECAL_A = 2,        // numeric, coefficient A
    CHANGECAL_B = 3,        // numeric, coefficient B
    CHANGECAL_GO = 4,       // button
    CHANGECAL_CANCEL = 5,   // button
    CHANGECAL_PROGRESS = 6, // progress indicator, hidden while idle
    CHANGECAL_TEXTMSG = 7,  // text
};
