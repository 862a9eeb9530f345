// Columns of the text files that hold one record a line (peak lists, m/z-intensity lists):
// fields separated by blanks or tabs, each a plain decimal number.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The line's fields, split at runs of blanks, tabs and carriage returns.
std::vector<std::string_view> blankSeparatedFields(std::string_view line);

// The field as a finite decimal number when the whole field is one ("12.5", "-3", "1e-4");
// empty otherwise ("12.5x", "nan", "").
std::optional<double> wholeFieldNumber(std::string_view field);
