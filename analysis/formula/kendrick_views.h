// What the Kendrick list and the Kendrick results table show, as plain rows: the panels copy
// these into their controls.
#pragma once

#include "analysis/formula/kendrick_peak.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

struct KendrickListRow {
    enum class Kind { Entry, Blank, Asterisks };
    Kind kind = Kind::Entry;
    std::string label; // column escapes "\033p18c" ... "\033p465c", then the formula after "\033p500l"
    int value = 0;     // peak index (entries and blanks), 0 for the asterisk row, 555 once a formula is shown
    bool odd = false;
    int index = -1; // entry in its array
};

// Odd entries, a row of 107 asterisks (when the odd array is not empty), even entries; a blank
// row between consecutive entries of different series. `precision`: m/z decimals.
std::vector<KendrickListRow> KendrickListRows(const KendrickArrays& arrays, int precision);

enum class CellStyle { Plain, DarkRedBold, RedBold };
struct TableCell {
    std::variant<std::monostate, int, double, std::string> value;
    CellStyle style = CellStyle::Plain;
};

inline constexpr int kKendrickTableColumns = 16;
extern const std::array<const char*, kKendrickTableColumns> kKendrickTableHeadings;

struct KendrickTableRow {
    bool divider = false; // the blank row between the odd and the even entries
    int height = 0;       // 0 default, 25 the divider, 55 the first row of a series
    bool odd = false;
    int index = -1;
    std::array<TableCell, kKendrickTableColumns> cells; // columns 1-16
};

std::vector<KendrickTableRow> KendrickTableRows(const KendrickArrays& arrays);

// The first row of each series in the list gets the series' formula; the table's DBE, Class and
// Molecular Formula columns get every entry's values.
void display_formula(std::vector<KendrickListRow>& list, std::vector<KendrickTableRow>& table,
                     const KendrickArrays& arrays);
// DBE, formula and ppm error of the assigned entries (NaN and empty otherwise); errors outside
// +- massAccuracy in dark red bold, formulas after a gap of more than 14 u in a series in red bold.
void display_error(std::vector<KendrickTableRow>& table, const KendrickArrays& arrays, double massAccuracy);
