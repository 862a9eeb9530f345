// The formula calculator panels' handles and position, the flags of a single-peak decision,
// and reading the search settings from either calculator panel.
#pragma once

#include "analysis/formula/formula_settings.h"

extern int MolecalPanelHandle;    // batch calculator, -1 not loaded
extern int MolecalunoPanelHandle; // single-peak calculator, -1 not loaded
extern int MolecalunoPanelTop, MolecalunoPanelLeft;
// Set by every command that ends a single-peak decision; the manual no-hit repair waits for it.
extern int SingleCalcDoneFlag;
// Set when the single-peak calculator closes; ends the manual no-hit repair.
extern int FixNoHitStopFlag;

// Discards the panel when loaded and sets the handle to -1.
void DiscardPanelHandle(int& handle);
// MOLECALUNO loaded afresh (any previous one discarded) at its kept position; its handle, or
// a negative status.
int LoadMolecaluno();
// MOLECAL loaded when it is not; its handle, or a negative status.
int LoadMolecal();

// The settings of the composition search as the calculator panel `panel` holds them. The
// minimum series span of the no-hit pass comes from the PETRO panel's "Min Number".
FormulaSettings ReadFormulaSettings(int panel);
