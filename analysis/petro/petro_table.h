// A petroleum result table as plain rows: typed cells, the looks the tables give some cells,
// divider rows and explicit row heights. The PETRO panel copies these into its tables.
#pragma once

#include <string>
#include <variant>
#include <vector>

using PetroCell = std::variant<std::monostate, int, double, std::string>;

struct PetroCellLook {
    bool black = false; // black text
    bool bold = false;
};

struct PetroRow {
    std::vector<PetroCell> cells; // one per column, from column 1
    std::vector<PetroCellLook> looks;
    bool divider = false; // a row of empty text cells between groups
    int background = -1;  // divider background, 0xRRGGBB
    int height = 0;       // explicit height in pixels, 0 the table's default

    PetroCell& at(int column) { return cells[static_cast<std::size_t>(column - 1)]; }
    const PetroCell& at(int column) const { return cells[static_cast<std::size_t>(column - 1)]; }
    PetroCellLook& look(int column) { return looks[static_cast<std::size_t>(column - 1)]; }
    const PetroCellLook& look(int column) const { return looks[static_cast<std::size_t>(column - 1)]; }
};

struct PetroTable {
    int columns = 0;
    std::vector<PetroRow> rows;

    explicit PetroTable(int columnCount) : columns(columnCount) {}
    PetroRow& append() {
        rows.push_back(PetroRow{std::vector<PetroCell>(static_cast<std::size_t>(columns)),
                                std::vector<PetroCellLook>(static_cast<std::size_t>(columns))});
        return rows.back();
    }
};

// Puts a light-grey divider row (25 pixels) above every row after the first whose cell in
// `column` is not empty text.
void InsertDividersClassData(PetroTable& table, int column);
