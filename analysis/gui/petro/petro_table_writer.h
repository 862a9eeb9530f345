// Copies a petroleum result table into a table control of the PETRO panel.
#pragma once

#include "analysis/petro/petro_table.h"

// Inserts the table's rows at the top of the control (one range write per column), then its
// divider rows, and applies the cell looks and row heights. Returns 0 or a run-time status.
int WritePetroTable(int panel, int control, const PetroTable& table);
