#include "analysis/gui/petro/petro_table_writer.h"

#include "platform/ui/panels.h"
#include "platform/ui/table_rows.h"

#include <algorithm>
#include <string>

#include <vector>

namespace {

ui::Value toValue(PetroCell& cell) {
    if (const int* i = std::get_if<int>(&cell))
        return *i;
    if (const double* d = std::get_if<double>(&cell))
        return *d;
    if (std::string* s = std::get_if<std::string>(&cell))
        return std::move(*s);
    return 0;
}

} // namespace

int WritePetroTableCells(int panel, int control, PetroTable& table) {
    // The control shows this table alone: rows of an earlier Process Petro (before a no-hit
    // repair, say) go first.
    ui::deleteTableRows(panel, control, 1, -1);
    // A cell left empty keeps the column's empty value: what a new row holds.
    const std::vector<ui::Value> empty = ui::emptyTableRow(panel, control);
    const int columns = static_cast<int>(empty.size());
    // Each row's cells leave the table as they are taken: the control holds them, not both.
    std::vector<std::vector<ui::Value>> data;
    std::vector<int> dividerAt; // data rows above each divider, top to bottom
    for (PetroRow& r : table.rows) {
        if (r.divider) {
            dividerAt.push_back(static_cast<int>(data.size()));
            continue;
        }
        std::vector<ui::Value> cells = empty;
        for (int column = 1; column <= std::min(table.columns, columns); ++column)
            if (!std::holds_alternative<std::monostate>(r.at(column)))
                cells[static_cast<std::size_t>(column - 1)] = toValue(r.at(column));
        data.push_back(std::move(cells));
        std::vector<PetroCell>().swap(r.cells);
    }
    if (!data.empty())
        if (int status = ui::insertTableRowsHolding(panel, control, 1, data))
            return status;
    // Dividers go in from the bottom up, each above the data row that follows it.
    for (auto it = dividerAt.rbegin(); it != dividerAt.rend(); ++it)
        ui::insertTableTextRows(panel, control, *it + 1, 1);
    return 0;
}

void ApplyPetroCellLooks(int panel, int control, const PetroTable& table) {
    const int rows = static_cast<int>(table.rows.size());
    for (int r = 0; r < rows; ++r)
        if (table.rows[static_cast<std::size_t>(r)].background >= 0)
            ui::setTableCellAttr(panel, control, r + 1, 0, ui::CellAttr::BackColor,
                                 table.rows[static_cast<std::size_t>(r)].background);
    // The black text and the bold a column at a time, down the whole table in one call each.
    for (int column = 1; column <= table.columns; ++column) {
        std::vector<int> colour(static_cast<std::size_t>(rows), -1), bold(static_cast<std::size_t>(rows), 0);
        bool anyBlack = false, anyBold = false;
        for (int r = 0; r < rows; ++r) {
            const PetroCellLook& look = table.rows[static_cast<std::size_t>(r)].look(column);
            if (look.black)
                colour[static_cast<std::size_t>(r)] = 0x000000, anyBlack = true;
            if (look.bold)
                bold[static_cast<std::size_t>(r)] = 1, anyBold = true;
        }
        if (anyBlack)
            ui::setTableColumnCellAttrs(panel, control, column, 1, ui::CellAttr::TextColor, colour);
        if (anyBold)
            ui::setTableColumnCellAttrs(panel, control, column, 1, ui::CellAttr::TextBold, bold);
    }
}

void ApplyPetroRowHeights(int panel, int control, const PetroTable& table) {
    std::vector<int> heights(table.rows.size());
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        heights[r] = table.rows[r].height;
    if (!heights.empty())
        ui::setTableRowHeights(panel, control, 1, heights);
}

int WritePetroTable(int panel, int control, PetroTable table) {
    if (int status = WritePetroTableCells(panel, control, table))
        return status;
    ApplyPetroCellLooks(panel, control, table);
    ApplyPetroRowHeights(panel, control, table);
    return 0;
}
