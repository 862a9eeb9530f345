/*
 * Interleaves grey divider rows into a table by building a new row vector and moving the original
 * rows into it.
 */
#include "analysis/petro/petro_table.h"

namespace {
constexpr int kDividerGrey = 0xC0C0C0;
constexpr int kDividerHeight = 25;
} // namespace

void InsertDividersClassData(PetroTable& table, int column) {
    std::vector<PetroRow> rows;
    // Reserves the worst case, a divider before every row.
    rows.reserve(table.rows.size() * 2);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const PetroCell& cell = table.rows[r].at(column);
        const auto* text = std::get_if<std::string>(&cell);
        // Only a monostate or an empty string counts as empty; int and double cells count as
        // filled and get a divider.
        const bool empty = std::holds_alternative<std::monostate>(cell) || (text && text->empty());
        if (r > 0 && !empty) {
            PetroRow divider{std::vector<PetroCell>(static_cast<std::size_t>(table.columns), std::string()),
                             std::vector<PetroCellLook>(static_cast<std::size_t>(table.columns))};
            divider.divider = true;
            divider.background = kDividerGrey;
            divider.height = kDividerHeight;
            rows.push_back(std::move(divider));
        }
        rows.push_back(std::move(table.rows[r]));
    }
    table.rows = std::move(rows);
}
