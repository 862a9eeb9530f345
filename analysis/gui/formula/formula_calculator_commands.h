// The callbacks of the formula calculator panels: the batch calculator MOLECAL with its two
// passes over every Kendrick series, and the single-peak calculator MOLECALUNO that lists the
// candidates of one m/z and writes the chosen one, or "No Hit", over the peak's series.
#pragma once

#include "analysis/formula/batch_passes.h"
#include "analysis/formula/formula_settings.h"

int molepanel_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int quit_callback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int set_charge(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// Opens the batch calculator (loaded once), its ion mode set from the current spectrum's trap
// voltage. The PETRO panel's "Formula Calculator" button runs it.
int OpenBatchCalculator();
// "Calculate Formula" in three parts, so that a job may run the search beside the window: the
// settings of MOLECAL read (the result panels hidden, the spectrum's noise taken), the search
// over every Kendrick series (it touches no window; its questions go through the popups), and
// its messages, views and figures.
FormulaSettings BeginFormulaPass();
BatchPassOutcome RunFormulaPass(const FormulaSettings& settings, bool noHits);
void EndFormulaPass(const BatchPassOutcome& outcome);
int calc_form(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int calc_form_nohits(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

int molepanel_single_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int set_charge2(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int calc_form_single(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Close_calc_form_single(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int update_kendrick_callback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
int nohit_kendrick_callback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);

// The candidate the user chose in MOLECALUNO's list, as its position in search order.
int ChosenCandidate(int panel);
// Writes candidate `chosen` of MOLECALUNO's peak over its Kendrick series and empties the list;
// THEORMASS takes the candidate's m/z. The search result, negative after a refusal (told).
int PickCandidate(int panel, int chosen);
