// The manual phasing panels: MPHASE ("Manual Phasing Control"), which rotates the phased
// spectrum by a phase polynomial set by hand, and PHASEMAN ("Phase Manual"), which computes the
// chirp coefficients and stores the excitation conditions; and the PHASE panel's buttons that act
// on the two phase slots between the cursors.
#pragma once

extern int MphasePanelHandle;   // -1 when not loaded
extern int PhasemanPanelHandle; // -1 when not loaded

// Loads the panels once; their handles.
int MphasePanel();
int PhasemanPanel();

// Control callback of MPHASE's terms, exponents, mode, RECAL, OPTIMIZE, CLOSE_B and its redraw
// timer. A change of a term while it is being moved is coalesced: the spectrum is recalculated
// at the next frame, once, whatever number of changes arrived meanwhile.
int ManualPhase_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// The digit boxes of A, B and C: the joined value goes into the term, then the calculation.
int Base2Update_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int BaseUpdate_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int RadsUpdate_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
// The term's value split into its digit boxes.
int UpdateIntegersValuesZeroOrder(int panel, double value);
int UpdateIntegersValuesFirstOrder(int panel, double value);
int UpdateIntegersValuesSecondOrder(int panel, double value);
// GETLOCK: the reference point from the cross cursor of the phased slot's plot.
int GetZeroTerm_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// The data point under cursor 3 of the slot's plot, by the plot's x unit (0 for other units).
int GetCrossPosition(int slot);
// Zeroes the phased (ZEROSPEC) or the second (ZEROEXCITE) slot between cursors 1 and 2 of its
// plot, the positions converted from the plot's x unit; negates both slots (FLIPDATA, MFLIP).
int ZeroSpectrum_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int ZeroExcite_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int FlipData_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// MPHASE's close.
int ManPhase_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);

// The chirp solution on MPHASE and the PHASEMAN panel.
int UseSweepTime_callback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int UseExciteTime_callback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int ApplyPhase_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int ApplyPhase2_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int FillPanel_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int PhaseManual_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// Loads a Thermo instrument-method text into PHASEMAN after a dialog; 0, or -1 when the file
// cannot be read (said in a message).
int ThermoLoad2_callback(int panel);

// Presets of the panel's ZERO (radians), FIRST and EXP (mantissa and exponent of the first-order
// term) and ZEROVAL (reference point) controls.
void SetManualPhaseZero(double radians);
void SetManualPhaseFirst(double mantissa, int exponent);
void SetManualPhaseZeroVal(int point);
// Shows the panel and runs its recalculation command on the phased slot.
void ShowManualPhaseAndRecalculate();
// Shows MPHASE and PHASEMAN (the end of a MANUAL phasing run, the PHASE panel's "Manual
// Phasing..."). Before any run on the phased transient they are preset with the conditions of
// its stored phase block or script; after a run they hold that run's solution (or what the
// user made of it since).
void ShowManualPhasePanels();
// Presets both panels' conditions, calculated coefficients and MPHASE's terms (mode 3 around
// point 0) with a solution, so that a term moved changes the phase from there.
struct ManualPhaseStart;
void PresetManualPhasePanels(const ManualPhaseStart& start);
