// A worksheet's cells as read from a workbook file: numbers, texts, booleans and error values by
// row and column, with the cell addressing of spreadsheet programs ("L3": column L, row 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// A cell's text, never changed once made: every cell that names one entry of a workbook's
// shared-string table holds that one copy, so a long text named by many cells is kept once.
using SharedText = std::shared_ptr<const std::string>;

struct Cell {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0; // Number, and Boolean as 0 or 1

    // Text, and Error as its code ("#N/A"); empty when the cell holds none.
    const std::string& text() const;
    void setText(std::string text); // a text of this cell alone
    void setText(SharedText text);  // a text that other cells hold too
    const SharedText& sharedText() const { return text_; }

    bool empty() const { return kind == Kind::Empty || (kind == Kind::Text && text().empty()); }
    // The cell's number: a number cell, or a text cell that holds nothing but a number (blanks
    // around it allowed), as spreadsheets keep numbers typed into text-formatted cells.
    bool asNumber(double& out) const;

private:
    SharedText text_;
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
    // Adds a cell at the end of its row, in whatever column order a file lists them, for a
    // reader that calls order() before the sheet is used; `newRow` tells whether the row is new.
    Cell& append(std::size_t row, int column, bool& newRow);
    // Puts each row's cells in ascending column order; of cells appended twice to one column,
    // the later stands. Linear in the cells when the rows are in order already.
    void order();
    // The number of the last written row (0 for an empty sheet).
    std::size_t rowCount() const { return rows.empty() ? 0 : rows.rbegin()->first; }
};

// What one read of a workbook may hold in cells and texts. A file of a few kilobytes can name
// a million cells, each the size of its row and column in the file; past the budget the read is
// refused rather than left to take the machine's memory.
class ReadBudget {
public:
    explicit ReadBudget(std::size_t limitBytes) : limit_(limitBytes) {}
    // The budget for a workbook file of `fileBytes`: 64 times its size, and at least 256 MiB
    // (genuine sheets take a few times their packed size; a whole sheet of the ".xls" format
    // fits in the floor).
    static ReadBudget ForFile(std::uintmax_t fileBytes);

    // Counts `bytes` more; false once the total passes the limit.
    bool take(std::size_t bytes);
    // Counts a cell just put in a sheet (and its row, when `newRow`): its place in the row, and
    // its text when the cell holds it alone.
    bool takeCell(const Cell& cell, bool newRow);
    // Counts a text kept once for many cells (an entry of a shared-string table).
    bool takeText(const std::string& text);
    // Gives back what was taken for cells no longer held (a row handed on and let go).
    void release(std::size_t bytes) { used_ = bytes < used_ ? used_ - bytes : 0; }
    std::size_t limit() const { return limit_; }
    std::size_t used() const { return used_; }
    // The reason for a refusal: "its cells and texts would take more than 256 MiB of memory."
    std::string refusal() const;

private:
    std::size_t limit_;
    std::size_t used_ = 0;
};

// "A" -> 0, "Z" -> 25, "AA" -> 26 ... "XFD" -> 16383; -1 for anything else.
int ColumnIndex(std::string_view letters);
// 0 -> "A", 27 -> "AB".
std::string ColumnLetters(int index);
// "L3" -> row 3, column 11; false when the text is not a cell reference.
bool ParseCellReference(std::string_view ref, std::size_t& row, int& column);

} // namespace workbook
