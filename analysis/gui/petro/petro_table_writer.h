// Copies a petroleum result table into a table control of the PETRO panel.
#pragma once

#include "analysis/petro/petro_table.h"

// Replaces the control's rows with the table's rows (one range write per column), then its
// divider rows. Returns 0 or a run-time status.
int WritePetroTableCells(int panel, int control, const PetroTable& table);
// The cell looks (text colour, bold, divider background) and the row heights of a table
// written by WritePetroTableCells.
void ApplyPetroCellLooks(int panel, int control, const PetroTable& table);
void ApplyPetroRowHeights(int panel, int control, const PetroTable& table);
// Both.
int WritePetroTable(int panel, int control, const PetroTable& table);
