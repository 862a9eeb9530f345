// The Kendrick arrays of the program and the formula passes' shared state: built by the
// Kendrick step, read and changed by the formula panels, the petroleum tables and the reports.
#pragma once

#include "analysis/formula/formula_workspace.h"

extern FormulaWorkspace KendrickWork;
