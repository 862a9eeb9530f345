// Column escapes in list labels: ESC 'p' <pixels> then 'l', 'c' or 'r' starts a column at
// that pixel position, left-aligned, centred or right-aligned in it. Plain text, no Qt.
#pragma once

#include <string>
#include <vector>

namespace ui::detail {

struct LabelColumn {
    int pixel = 0;
    char align = 'l';
    std::string text;
};

// Text before the first escape forms a left-aligned column at pixel 0 when not empty.
std::vector<LabelColumn> parseLabelColumns(const std::string& label);

} // namespace ui::detail
