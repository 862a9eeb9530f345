// How a file request's default file pattern and ';'-separated type list become the name
// filters of a file dialog. Plain data, so the rules can be tested without a window.
#pragma once

#include <string>
#include <vector>

namespace ui {

struct FileFilterPlan {
    std::vector<std::string> filters; // dialog name filters, "All Files (*)" last
    std::string selectedFilter;       // the filter shown first
    std::string presetName;           // a plain name to preset in the name box, or empty
};

// Each pattern of the type list (separated by ';' or ',') becomes its own filter; a
// default that is a pattern becomes the selected filter (added in front when the list
// lacks it), one that is a plain name is preset in the name box. "*.*" and "*" mean every
// file. The user is never restricted: "All Files (*)" is always offered.
FileFilterPlan planFileFilters(const std::string& defaultFileSpec, const std::string& fileTypeList);

} // namespace ui
