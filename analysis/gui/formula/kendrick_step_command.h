// The Kendrick step as a command: the peak list of the PEAKLIST panels into the Kendrick
// arrays, shown in the KENDRICK list and the Kendrick results table of the PETRO panel; and the
// refresh of both views after an assignment.
#pragma once

#include "analysis/data/spectrum_record.h"

extern int KendrickPanelHandle; // -1 not loaded

// Builds the Kendrick arrays from the first `count` rows of the peak list; series parameters
// from `callerPanel` (PEAKLIST2 or CALIBRATE; defaults for any other). Loads the KENDRICK and
// PETRO panels afresh and fills them; `show` 1 displays them. Returns 0, or -1 after telling
// the user why the step was not run.
int KendrickCalculate(int count, const SpectrumRecord& record, int show, int callerPanel);

// The KENDRICK list from the arrays (checks cleared).
void FillKendrickList();
// The Kendrick results table from the arrays: rows, divider and row heights.
void FillKendrickTable();
// The formulas of the series in the list and DBE, class, formula and ppm error in the table,
// as the arrays hold them now.
void RefreshKendrickViews();
// RMS error, largest error and the assigned percentages into KENDRICK and PETRO.
void ShowAssignmentFigures();
