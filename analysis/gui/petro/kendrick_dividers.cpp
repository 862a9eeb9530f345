/*
 * Takes out and puts in the divider row that the Kendrick results table holds between the odd and
 * even entries. RemoveDividers uses the PETRO workspace's array sizes to find the divider and
 * reports the row it freed. InsertDividers adds a black divider row of height 12 at the row it is
 * given.
 */
#include "analysis/gui/petro/kendrick_dividers.h"

#include "analysis/gui/petro/petro_handles.h"
#include "analysis/gui/petro/petro_sources.h"
#include "analysis/panels/petro/petro_pages.h"
#include "platform/ui/panels.h"

namespace {
constexpr int kDividerHeight = 12;
} // namespace

// The first argument is ignored. Both outputs are set to 0 first, so a call that removes nothing
// reports row 0.
int RemoveDividers(int*, int* unused, int* row) {
    if (unused)
        *unused = 0;
    if (row)
        *row = 0;
    const FormulaWorkspace* ws = PetroWorkspace();
    if (!ws)
        return 0;
    const int odd = static_cast<int>(ws->arrays.odd.size());
    const int even = static_cast<int>(ws->arrays.even.size());
    int rows = 0;
    ui::getNumTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, rows);
    // The divider stands between the two arrays only when both hold entries; any other row at
    // that place is an entry and stays.
    if (odd == 0 || even == 0 || rows != odd + even + 1)
        return 0;
    // With 4 odd and 3 even entries the table has 8 rows, so row 5 is deleted and *row reports 5.
    ui::deleteTableRows(Kendrick2PanelHandle, KENDRICK2_TABLE, odd + 1, 1);
    if (row)
        *row = odd + 1;
    return 0;
}

// Rows below 1 are ignored, so feeding in the 0 from a call to RemoveDividers that removed nothing
// adds no divider.
int InsertDividers(int, int, int row, int panel, int control, int) {
    if (row < 1)
        return 0;
    if (int status = ui::insertTableTextRows(panel, control, row, 1))
        return status;
    // A failed insert returns its status before any colour or height is set.
    ui::setTableCellAttr(panel, control, row, 0, ui::CellAttr::BackColor, 0x000000);
    return ui::setTableRowHeight(panel, control, row, kDividerHeight);
}
