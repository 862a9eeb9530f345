// The fillers of the script viewer: they put the loop, table and event selected on ACQ onto
// the rings, the timing controls and the INSTRUMENT pages. `index` is an event's position in
// the EVENTS ring.
#pragma once

#include "analysis/data/experiment_script.h"

// The loop and table whose events the EVENTS ring shows; null when there is none.
TableRecord* ShownTable();
EventRecord* ShownEvent(int index);
// The selected event's position in the EVENTS ring (0 when nothing is selected).
int SelectedEventIndex();

void Reset_Table_Ring();
void Reset_Event_Ring();
void Reset_Timing_Panel(int index);
void Reset_Panels(int index, double version);
// The kept detection page, by the digitizer that recorded the file.
void Reset_Detection(int index, double version);
void Reset_Detect_Panel(int index);
void Reset_HP_Detect_Panel(int index);
void Reset_TEK_Detect_Panel(int index);
void Reset_NI_Detect_Panel(int index);
void Reset_Excite_Panel(int index);
void Reset_Trigger_Panel(int index);
void Reset_Voltage_Panel(int index);
// Dims the kept pages and the ACQ action boxes for a disabled event and lights the LED.
void DimPanel(int panel, int disabled);
// Puts the EVENTS ring's order back into the table it shows.
void Store_Table_Events();

// Labels of the frequency controls for the units in ScriptUnitsFlag.
void ApplyScriptUnits();
// A frequency (Hz) as m/z under the calibration of the spectrum the viewer was opened for;
// 100000 where its law gives no m/z.
double ScriptMz(double hz);
// Keeps the calibration of the spectrum the viewer shows, for ScriptMz.
void SetScriptCalibration(const SpectrumRecord& record);
