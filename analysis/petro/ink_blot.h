// The Ink Blot map: the abundance of assigned peaks summed over carbon number (x) and double-bond
// equivalent (y), from the rows of the C distribution table, for one class or for all.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One row of the C distribution table as the map reads it.
struct InkBlotRow {
    double abundance = 0; // relative abundance
    double dbe = 0;
    std::string group; // class text
    int carbon = 0;
};

// The leading run of rows that carry the class of the first row (empty for no rows).
std::span<const InkBlotRow> FirstClassRows(std::span<const InkBlotRow> rows);
// The first run of consecutive rows whose class text is `classText`; nullopt when none has it.
std::optional<std::span<const InkBlotRow>> ClassRows(std::span<const InkBlotRow> rows,
                                                     const std::string& classText);

struct InkBlotMap {
    int maxCarbon = 0;        // largest carbon count of the rows (columns: maxCarbon + 1)
    int maxDbe = 0;           // largest DBE rounded down within the DBE limit (rows: maxDbe + 1)
    std::vector<double> grid; // cell (c, d) at d * (maxCarbon + 1) + c
    double largest = 0;       // the colour map's scale: the largest abundance or cell
    int outside = 0;          // rows with carbon atoms whose DBE lies outside the grid
    double at(int c, int d) const {
        return grid[static_cast<std::size_t>(d) * static_cast<std::size_t>(maxCarbon + 1) +
                    static_cast<std::size_t>(c)];
    }
};

// Sums the rows into the grid. Rows without carbon never reach the map; rows whose DBE rounded
// down is negative or above the largest DBE counted are skipped and counted in `outside`.
InkBlotMap BuildInkBlotMap(std::span<const InkBlotRow> rows, int dbeLimit);

struct ColorMapEntry {
    double value = 0;
    int color = 0; // 0xRRGGBB
};
inline constexpr int kInkBlotAboveColor = 0x800000; // maroon: values above the last entry

// 14 entries from white (0) to red (13/14 of `largest`).
std::array<ColorMapEntry, 14> DefineColormap(double largest);
