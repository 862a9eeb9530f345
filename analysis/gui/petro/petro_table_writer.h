// Puts a petroleum result table into a table control of the PETRO panel. The cells move into the
// control: a table is held once, by the control, and keeps only its looks and row heights.
#pragma once

#include "analysis/petro/petro_table.h"

// Replaces the control's rows with the table's rows (in one insertion), then its divider rows.
// The table's cells are moved out as they go in (its rows keep their looks and heights).
// Returns 0 or a run-time status.
int WritePetroTableCells(int panel, int control, PetroTable& table);
// The cell looks (text colour, bold, divider background) and the row heights of a table
// written by WritePetroTableCells.
void ApplyPetroCellLooks(int panel, int control, const PetroTable& table);
void ApplyPetroRowHeights(int panel, int control, const PetroTable& table);
// Both.
int WritePetroTable(int panel, int control, PetroTable table);
