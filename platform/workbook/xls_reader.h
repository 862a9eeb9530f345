// Reading ".xls" workbooks (the binary format of Excel 97 to 2003) through FreeXL. Values only:
// numbers, texts (as UTF-8), and dates and times as the texts FreeXL gives them ("2024-05-06").
#pragma once

#include "platform/workbook/worksheet.h"

#include <cstddef>
#include <string>

namespace workbook {

// Worksheet `index` (0: the first in workbook order); 0, or -1 with a message naming the file.
int ReadXlsWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message);

} // namespace workbook
