// What the petroleum commands read besides their own panels: the formula workspace holding the
// Kendrick arrays, the formula settings whose isotope symbols the class texts carry, and the
// DBE limit of the last batch formula pass. The Kendrick step and the formula calculators
// install them; until then the commands find no arrays and act on nothing.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"

#include <functional>

// The workspace of the current Kendrick step, or null.
void SetPetroWorkspace(FormulaWorkspace* workspace);
FormulaWorkspace* PetroWorkspace();

// The formula settings in effect (the batch calculator's when it is loaded); defaults until set.
void SetPetroFormulaSettings(std::function<FormulaSettings()> settings);
FormulaSettings PetroFormulaSettings();

// "Max DBE" of the batch calculator, taken when the last batch pass ran: the Ink Blot map's DBE
// limit.
extern int MaxDBE;
