// A worksheet's cells as read from a workbook file: numbers, texts, booleans and error values by
// row and column, with the cell addressing of spreadsheet programs ("L3": column L, row 3).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

struct Cell {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0; // Number, and Boolean as 0 or 1
    std::string text;  // Text, and Error as its code ("#N/A")

    bool empty() const { return kind == Kind::Empty || (kind == Kind::Text && text.empty()); }
    // The cell's number: a number cell, or a text cell that holds nothing but a number (blanks
    // around it allowed), as spreadsheets keep numbers typed into text-formatted cells.
    bool asNumber(double& out) const;
};

// The written cells of one row, in ascending column order (0 = A).
struct SheetCell {
    int column = 0;
    Cell cell;
};
using SheetRow = std::vector<SheetCell>;

struct Sheet {
    std::string name;
    // The written rows by their 1-based number, each with only its written cells: a lone cell
    // far down or far to the right costs no more than one in A1.
    std::map<std::size_t, SheetRow> rows;

    // The cell at a 1-based row and a 0-based column; an empty cell outside what was written.
    const Cell& at(std::size_t row, int column) const;
    Cell& put(std::size_t row, int column); // adds the row and the cell as needed
    // The number of the last written row (0 for an empty sheet).
    std::size_t rowCount() const { return rows.empty() ? 0 : rows.rbegin()->first; }
};

// "A" -> 0, "Z" -> 25, "AA" -> 26 ... "XFD" -> 16383; -1 for anything else.
int ColumnIndex(std::string_view letters);
// 0 -> "A", 27 -> "AB".
std::string ColumnLetters(int index);
// "L3" -> row 3, column 11; false when the text is not a cell reference.
bool ParseCellReference(std::string_view ref, std::size_t& row, int& column);

} // namespace workbook
