// What the petroleum commands read besides their own panels: the formula workspace holding the
// Kendrick arrays (the program's KendrickWork unless another is set, as tests do), the formula
// settings whose isotope symbols the class texts carry, and the DBE limit of the last batch
// formula pass.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"

#include <functional>

// The workspace of the current Kendrick step; null restores KendrickWork.
void SetPetroWorkspace(FormulaWorkspace* workspace);
FormulaWorkspace* PetroWorkspace();

// The formula settings in effect: those installed, else the batch calculator's when it is
// loaded, else the single-peak calculator's, else the defaults.
void SetPetroFormulaSettings(std::function<FormulaSettings()> settings);
FormulaSettings PetroFormulaSettings();

// "Max DBE" of the batch calculator, taken when the last batch pass ran: the Ink Blot map's DBE
// limit.
extern int MaxDBE;
