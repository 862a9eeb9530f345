// The INSTRUMENT panel ("Instrument Parameters") of "duvadev.uir": the settings of the selected
// event on seven tab pages (four detection pages, one per digitizer, then Excitation, Triggers
// and Voltage).
#pragma once

enum InstrumentControl {
    INSTRUMENT_DISABLE = 2, // check box "Disable Event"
    INSTRUMENT_TAB = 3,
};

// Hides the panel when it is closed.
int ViewPanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
