// The experiment-script viewer: shows, read-only, the script stored at the head of the current
// spectrum's data file on the acquisition program's own panels (ACQ with its menu bar, and
// INSTRUMENT with one detection page and the Excitation, Triggers and Voltage pages).
#pragma once

#include "analysis/data/spectrum_record.h"

extern int AcqPanelHandle;        // ACQ, -1 when the viewer is closed
extern int InstrumentPanelHandle; // INSTRUMENT, -1 when closed
extern int AcqMenuHandle;         // ACQMENU on ACQ
// Pages of INSTRUMENT kept for this file; 0 when the page was removed.
extern int DetectPageHandle, ExcitePageHandle, TriggerPageHandle, VoltagePageHandle;
extern int ScriptUnitsFlag; // 1: frequencies shown as m/z

// View ▸ Vantorix Experiment Script: refuses without a current spectrum, otherwise hides the
// main window's petroleum switch and opens the viewer on the current spectrum. Returns 0, or
// -1 when there is no current spectrum.
int ViewScriptCommand();
// Opens the viewer for `record` (the current spectrum): reads the script afresh into new panels.
void ViewScript(const SpectrumRecord& record);
// Discards the viewer's panels and shows the plot windows and the main window again.
void CloseScriptViewer();
