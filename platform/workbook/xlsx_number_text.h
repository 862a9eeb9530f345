// Exact number texts in a written ".xlsx" workbook. libxlsxwriter writes numbers with 16
// significant digits, which for some doubles reads back as a neighbouring double
// (500.09999999999127 as 500.09999999999133). The cells where that happens are noted as they are
// written, and their values are set afterwards to the shortest text that reads back exactly.
// The same pass puts in whole cells the library would not write (a text whose escapes take it
// past the library's length limit).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace workbook {

struct NumberText {
    std::size_t sheet = 0; // 0-based, in the order the sheets were added
    std::size_t row = 0;   // 0-based
    int column = 0;
    std::string text;
    bool wholeCell = false; // `text` is the whole cell element, put in place of the cell written
};

// The text to note for `value`, or "" when the library's own text already reads back as it.
std::string ExactNumberText(double value);

// Writes the workbook at `source` to `edited` with each listed number cell holding its text;
// every part without such a cell is copied as it is. 0, or -1 with a message (and no `edited`).
int SetNumberTexts(const std::string& source, const std::string& edited, std::vector<NumberText> texts,
                   std::string& message);

} // namespace workbook
