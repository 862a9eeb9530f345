#include "analysis/gui/petro/petro_table_writer.h"

#include "platform/ui/panels.h"

#include <vector>

namespace {

ui::Value toValue(const PetroCell& cell) {
    if (const int* i = std::get_if<int>(&cell))
        return *i;
    if (const double* d = std::get_if<double>(&cell))
        return *d;
    if (const std::string* s = std::get_if<std::string>(&cell))
        return *s;
    return 0;
}

} // namespace

int WritePetroTableCells(int panel, int control, const PetroTable& table) {
    std::vector<const PetroRow*> data;
    for (const PetroRow& r : table.rows)
        if (!r.divider)
            data.push_back(&r);
    // The control shows this table alone: rows of an earlier Process Petro (before a no-hit
    // repair, say) go first.
    ui::deleteTableRows(panel, control, 1, -1);
    if (data.empty() && table.rows.empty())
        return 0;
    if (int status = ui::insertTableRows(panel, control, 1, static_cast<int>(data.size())))
        return status;

    // Column by column; a run of cells left empty keeps the column's empty value.
    for (int column = 1; column <= table.columns; ++column) {
        std::size_t i = 0;
        while (i < data.size()) {
            if (std::holds_alternative<std::monostate>(data[i]->at(column))) {
                ++i;
                continue;
            }
            std::vector<ui::Value> values;
            const std::size_t first = i;
            while (i < data.size() && !std::holds_alternative<std::monostate>(data[i]->at(column)))
                values.push_back(toValue(data[i++]->at(column)));
            if (int status =
                    ui::setTableColumnVals(panel, control, column, static_cast<int>(first) + 1, values))
                return status;
        }
    }

    // Dividers go in from the bottom up, each above the data row that follows it.
    std::vector<int> dividerAt; // data rows above each divider, top to bottom
    int dataAbove = 0;
    for (const PetroRow& r : table.rows) {
        if (r.divider)
            dividerAt.push_back(dataAbove);
        else
            ++dataAbove;
    }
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

int WritePetroTable(int panel, int control, const PetroTable& table) {
    if (int status = WritePetroTableCells(panel, control, table))
        return status;
    ApplyPetroCellLooks(panel, control, table);
    ApplyPetroRowHeights(panel, control, table);
    return 0;
}
