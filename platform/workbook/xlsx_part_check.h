// A check of a workbook just written: libxlsxwriter writes its scratch files without looking at
// whether the writes succeeded, so a full disk leaves a zip that is complete as a zip but holds
// cut-off parts. Every XML part must parse to its end, and each worksheet part must hold at least
// the bytes of rows that went into its scratch file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// 0, or -1 with `why` naming the part that is damaged. `sheetRowBytes[i]` is the size of the
// rows of the i-th worksheet (0-based, in the order they were added).
// The worksheet a part holds, 0-based, as the library names them in the sheets' order
// ("xl/worksheets/sheet3.xml" -> 2); -1 for any other part.
long SheetIndexOfPart(std::string_view partName);

int CheckWrittenParts(const std::string& path, const std::vector<std::uint64_t>& sheetRowBytes, std::string& why);

} // namespace workbook
