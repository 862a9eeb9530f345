// Comma-separated text as spreadsheet programs open it: fields split at commas, a field in
// double quotes may hold commas, line ends and doubled quotes; LF or CR LF line ends. A field
// that is nothing but a number (blanks around it allowed) is a number cell, any other non-empty
// field a text cell, an empty field no cell.
#pragma once

#include "platform/workbook/worksheet.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace workbook {

// Called for every non-empty field: 0-based row and column, and the cell.
using CsvCellSink = std::function<void(std::size_t row, int column, const Cell& cell)>;

// Parses CSV text; returns the number of rows (a last line without its line end counts).
std::size_t ParseCsv(std::string_view text, const CsvCellSink& sink);

// Reads a CSV file into a sheet; 0, or -1 with a message naming the file.
int ReadCsvFile(const std::string& path, Sheet& sheet, std::string& message);

// Reads a whole file; 0, or -1 with a message naming the file.
int ReadWholeFile(const std::string& path, std::string& bytes, std::string& message);

} // namespace workbook
