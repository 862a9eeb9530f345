// Reading ".xlsx" workbooks as files: the zip container through minizip, the SpreadsheetML parts
// through expat. Values only (numbers, texts, booleans, error codes); formulas are read as the
// results the writing program stored, styles and charts are not read.
#pragma once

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

} // namespace workbook
