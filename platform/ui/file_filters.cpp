/*
 * Turns a default file spec and a ';'- or ','-separated type list into a `FileFilterPlan`.
 * Type-list items are trimmed and kept in order without duplicates, and every-file patterns are
 * dropped from the list. The default then picks the selected filter, or becomes the preset name
 * when it has no wildcard. "All Files (*)" is appended last. For example, default "*.txt" with
 * list "*.csv; *.txt,*.*" gives filters "*.csv", "*.txt", "All Files (*)", with "*.txt" selected.
 */
#include "platform/ui/file_filters.h"

#include <algorithm>

namespace ui {

namespace {

constexpr const char* kAllFiles = "All Files (*)";

// Strips only spaces and tabs from both ends; an all-blank string becomes empty, so blank items
// are skipped later.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isPattern(const std::string& spec) {
    return spec.find_first_of("*?") != std::string::npos;
}

bool meansEveryFile(const std::string& pattern) {
    return pattern == "*" || pattern == "*.*";
}

} // namespace

FileFilterPlan planFileFilters(const std::string& defaultFileSpec, const std::string& fileTypeList) {
    FileFilterPlan plan;
    std::string item;
    // Empty items (from ";;" or a trailing separator) and "*" or "*.*" are dropped, because the
    // every-file entry is added once at the end. A repeat of an earlier pattern is ignored, so the
    // first position wins.
    auto addPattern = [&](const std::string& raw) {
        const std::string pattern = trimmed(raw);
        if (pattern.empty() || meansEveryFile(pattern))
            return;
        if (std::find(plan.filters.begin(), plan.filters.end(), pattern) == plan.filters.end())
            plan.filters.push_back(pattern);
    };
    for (char c : fileTypeList) {
        if (c == ';' || c == ',') {
            addPattern(item);
            item.clear();
        } else {
            item += c;
        }
    }
    // The text after the last separator is still pending, so the final item is flushed here.
    addPattern(item);

    const std::string spec = trimmed(defaultFileSpec);
    if (spec.empty() || meansEveryFile(spec)) {
        // With no default, the first listed pattern is selected, or "All Files (*)" if the list
        // gave none. A default of "*" or "*.*" always selects "All Files (*)", even when the list
        // has patterns.
        plan.selectedFilter = spec.empty() && !plan.filters.empty() ? plan.filters.front() : kAllFiles;
    } else if (isPattern(spec)) {
        if (std::find(plan.filters.begin(), plan.filters.end(), spec) == plan.filters.end())
            plan.filters.insert(plan.filters.begin(), spec);
        plan.selectedFilter = spec;
    } else {
        // A default with no '*' or '?' is a file name, not a filter. It is preset in the name box,
        // and the first listed pattern (or "All Files (*)") is selected.
        plan.presetName = spec;
        plan.selectedFilter = plan.filters.empty() ? kAllFiles : plan.filters.front();
    }
    plan.filters.push_back(kAllFiles);
    return plan;
}

} // namespace ui
