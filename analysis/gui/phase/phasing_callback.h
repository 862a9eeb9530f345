// The PHASE panel ("Phasing the Data") and the commands that run the phasing: its Go buttons,
// its background-file box, View > Phase Panel, and Spectrum > Process while phasing is on.
#pragma once

extern int PhasePanelHandle; // -1 until loaded

// Loads the PHASE panel once; its handle.
int PhasePanel();

// The panel's GO, GO2 (run the phasing) and BASEFILE (load or close the background file).
// Results: 1 after a BATCH transform, -15 after the failure for missing chirp parameters, else 0.
int PhasingCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// The panel's close: hides it, ends phasing (SedDataFlag 0) and forgets the phase slots.
int PhasePanelCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);

// View > Phase Panel, and Spectrum > Process Options while phasing is on: shows the panel. A
// transient opened on its own becomes the phased slot when none is set.
void ShowPhasePanel();
// Spectrum > Process while phasing is on: the run as GO with the panel's settings.
int RepeatPhasing();
