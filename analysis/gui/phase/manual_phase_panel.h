// The manual phasing panel (MPHASE) as the data readers use it: they preset its phase terms and,
// for SED data, show it and run its recalculation.
#pragma once

extern int MphasePanelHandle; // -1 when not loaded

// Control callback of the panel; its RECAL control recomputes and redraws the phased spectrum.
int ManualPhase_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);

// Presets of the panel's ZERO (radians), FIRST and EXP (mantissa and exponent of the first-order
// term) and ZEROVAL (reference point) controls.
void SetManualPhaseZero(double radians);
void SetManualPhaseFirst(double mantissa, int exponent);
void SetManualPhaseZeroVal(int point);
// Shows the panel and runs its recalculation command on the phased slot.
void ShowManualPhaseAndRecalculate();
