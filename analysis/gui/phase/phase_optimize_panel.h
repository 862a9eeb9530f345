// The phase-optimisation panel PHASEOPT and its companions MEXCITE and TALK: the single-line,
// refinement, per-line batch and every-point searches on the phased spectrum, the apply step that
// rotates the spectrum by the found phase, and the CSV export of the per-line results.
#pragma once

#include <vector>

extern int PhaseoptPanelHandle; // -1 until loaded
extern int MexcitePanelHandle;

int PhaseoptPanel();
int MexcitePanel();

// Shows PHASEOPT as the manual panels open it: Apply dimmed, Cancelled cleared, the trial range
// recomputed from the degrees, and the frequency of interest taken from the line under the
// phased plot's cross cursor.
void OpenPhaseOptimisation();

// NUMSTEPS, INITIALPHASE_D, FINALPHASE_D: the range in radians and the step.
int UpdateSinglePhase_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
// The searches; the results go to the panel.
double CalculatePhaseOptimizationFreq(int panel, int useArg, double frequency);
int RefinePhaseOptimization(int panel);
int BatchCalculatePhaseOptimization(int panel, int count);
int UnWrapPhase(int panel, const std::vector<double>& angles, const std::vector<double>& frequencies);
double CalculatePhaseOptimizationMZalt(int panel, int batch, double mzBegin, double mzEnd);

int OptimizePhaseSingle_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
int PhaseOptCallback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int SavePhaseSingle_Callback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
int ManExcite_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int MEDone_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int MECancel_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// PHASEOPT's "Phase Seek" box: opens the phase seeker.
int PhaseSeekGo_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
