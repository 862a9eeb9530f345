// Column escapes in list labels: ESC 'p' <pixels> then 'l', 'c' or 'r' starts a column at
// that pixel position, left-aligned, centred or right-aligned in it; and rows of fields joined by
// a separator, laid out in given columns. Plain text, no Qt.
#pragma once

#include <string>
#include <vector>

namespace ui::detail {

struct LabelColumn {
    int pixel = 0;
    char align = 'l';
    std::string text;
    int end = -1; // where the column ends; -1: where the next column starts, or at the row's end
};

// Text before the first escape forms a left-aligned column at pixel 0 when not empty.
std::vector<LabelColumn> parseLabelColumns(const std::string& label);

// A row of fields joined by `separator` in the columns between the pixel `edges` (one more edge
// than columns): field i centred between edges i and i + 1 without the blanks around it, the last
// column holding the rest of the row, separators and all. Empty when there are no columns.
std::vector<LabelColumn> fieldColumns(const std::string& label, char separator,
                                      const std::vector<int>& edges);

} // namespace ui::detail
