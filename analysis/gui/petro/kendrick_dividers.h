// The divider row between the odd and the even entries of the Kendrick results table (page
// KENDRICK2 of the PETRO panel), taken out while the table is refilled and put back after.
#pragma once

// Deletes the divider row of the Kendrick results table, if it has one. `*unused` := 0 and
// `*row` := the divider's row (odd count + 1), or 0 when there was no divider to delete. Returns 0.
int RemoveDividers(int* first, int* unused, int* row);
// Inserts a black divider row of text cells, 12 pixels high, at `row` of the table; a row of 0
// (nothing was removed) inserts nothing. Returns 0 or a run-time status.
int InsertDividers(int first, int unused, int row, int panel, int control, int last);
