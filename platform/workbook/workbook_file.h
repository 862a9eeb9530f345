// A worksheet of a workbook file of either kind the laboratories keep: ".xlsx" (a zip package)
// or the older ".xls" (a compound document). The kind is told by the file's first bytes, not by
// its name, so a workbook saved under the other kind's extension still reads.
#pragma once

#include "platform/workbook/worksheet.h"

#include <cstddef>
#include <string>

namespace workbook {

// Worksheet `index` (0: the first in workbook order); 0, or -1 with a message naming the file.
int ReadWorkbookWorksheet(const std::string& path, std::size_t index, Sheet& sheet, std::string& message);

} // namespace workbook
