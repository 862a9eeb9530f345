// Rows of a table control handed over whole: the cells move into the control, so a long table
// built elsewhere is never held twice.
#pragma once

#include "platform/ui/resources.h"

#include <vector>

namespace ui {

// Inserts `rows` before row `beforeRow` (-1 appends), each with one cell a column, taking their
// cells (each read as its column's type; `rows` is left empty). One notice to the view. A cell
// that does not read as its column's type inserts nothing (UIE_TYPE_MISMATCH), as a row of the
// wrong length does (UIE_INDEX_OUT_OF_RANGE).
// The cells of a row of the table inserted empty, one a column (0, 0.0 or "" by the column's
// type); none for a control that is not a table.
std::vector<Value> emptyTableRow(int panel, int control);
int insertTableRowsHolding(int panel, int control, int beforeRow, std::vector<std::vector<Value>>& rows);

} // namespace ui
