// The four petroleum result tables built from the Processed model: Processed, Class, DBE
// distribution and C distribution, with the layouts of the PETRO panel's pages.
#pragma once

#include "analysis/petro/petro_table.h"
#include "analysis/petro/processed_model.h"

#include <vector>

// Processed: 29 columns; "DBE Sum" cells above 1e-08 in black bold; a row whose "Group Fit" or
// "Odd/Even" differs from the row above is 45 pixels high.
PetroTable ProcessedTable(const std::vector<ProcessedPeak>& rows);
// Class: one row per class family (class text and its own share), with dividers.
PetroTable ProcessClassData(const std::vector<ProcessedPeak>& rows);
// DBE distribution: per family one row per DBE of its first class, up to three isotope classes
// beside it, a divider above each family after the first.
PetroTable ProcessDBENumData(const std::vector<ProcessedPeak>& rows);
// C distribution: the Processed rows without 13C and 34S atoms, with their atom counts.
PetroTable ProcessCarbonNumData(const PetroTable& processed);
