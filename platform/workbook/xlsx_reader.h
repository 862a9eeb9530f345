// Reading ".xlsx" workbooks as files: the zip container through minizip, the SpreadsheetML parts
// through expat. Values only (numbers, texts, booleans, error codes); formulas are read as the
// results the writing program stored, styles and charts are not read.
#pragma once

#include "platform/workbook/sheet_xml.h"
#include "platform/workbook/worksheet.h"

#include <cstddef>
#include <string>
#include <vector>

namespace workbook {

// Sheet names in workbook order; 0, or -1 with a message naming the file and what is wrong.
int ReadSheetNames(const std::string& path, std::vector<std::string>& names, std::string& message);

// Worksheet `index` (0: the first in workbook order); 0, or -1 with a message.
int ReadWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message);

// Every worksheet in workbook order.
int ReadAllWorksheets(const std::string& path, std::vector<Sheet>& sheets, std::string& message);

// Worksheet `index` handed to `row` a row at a time, in ascending row order, each row's cells in
// ascending column order, without the sheet ever being held whole: memory of the order of the
// workbook's distinct texts and one row. `name` gets the sheet's name. 0; -1 with a message
// (when `row` refused a row, the message is whatever `row` left it); 1 when the sheet lists a
// row after a later one (rows up to there were handed on), which only a whole read puts right.
int StreamWorksheet(const std::string& path, std::size_t index, std::string& name, const RowSink& row,
                    std::string& message);

} // namespace workbook
