// The UPDATECAL panel ("Input calibration Coefficients") of "vuvarazi.uir": the calibration
// constants, the number of points to read and the column to show of a Wox or Brunto file.
#pragma once

enum UpdatecalControl {
    UPDATECAL_GO = 2,        // button "__OK"
    UPDATECAL_DONE = 3,      // numeric, 1 once OK is pressed, -1 when the panel is closed (hidden)
    UPDATECAL_TRAPV = 4,     // numeric, trapping voltage
    UPDATECAL_BCOEFF = 5,    // numeric, coefficient B
    UPDATECAL_ACOEFF = 6,    // numeric, coefficient A
    UPDATECAL_DISPLAY = 7,   // ring, the column to show (DisplayColumn values)
    UPDATECAL_DATACOUNT = 8, // ring, the number of points to read
};
