// Reading the Kendrick list back: the columns of a row's text, the entry a row stands for, the
// rows of one CH2 series, the most abundant series and the text search. The list texts are
// those of KendrickListRows; the panel hands them over as plain strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Column escapes of the Kendrick list.
inline constexpr const char* kKendrickRowNumber = "p18c";
inline constexpr const char* kKendrickRowAbundance = "p145c";
inline constexpr const char* kKendrickRowOdd = "p325c";
inline constexpr const char* kKendrickRowSeries = "p465c";
// The formula column the series assignment appends to the first row of a series.
inline constexpr const char* kKendrickFormulaEscape = "\033p500l";

// The number behind a column escape of the row text; nullopt when the row has no such column.
std::optional<int> KendrickRowInt(const std::string& label, const char* escape);
std::optional<double> KendrickRowDouble(const std::string& label, const char* escape);

// Blank rows separate series, the asterisk row separates the odd and the even entries.
bool IsKendrickSeparatorRow(const std::string& label);

struct KendrickRowEntry {
    bool odd = false;
    int index = 0; // in its array
};
// The entry a row stands for; nullopt for separator rows.
std::optional<KendrickRowEntry> KendrickEntryOfRow(const std::string& label);

// The rows a double click on `row` selects: upwards from the row above it and downwards from
// the row itself, each up to a separator row. Empty for a separator row.
std::vector<int> KendrickSeriesRows(const std::vector<std::string>& labels, int row);

struct KendrickRunChoice {
    int startRow = 0;
    double sum = 0;
};
// The run of consecutive entry rows of one series (never joining the odd and the even part)
// with the largest summed relative abundance among the runs of at least `minMembers` rows; with
// `below`, only runs whose sum is below it count. The first run wins on equal sums; row 0 and a
// sum of 0 when no run qualifies.
KendrickRunChoice FindAbundantKendrickRun(const std::vector<std::string>& labels, int minMembers,
                                          std::optional<double> below);

// The first row after `after` whose text contains `text` (case-insensitive), or -1.
int SearchKendrickRows(const std::vector<std::string>& labels, int after, const std::string& text);

// The row text without the formula column.
std::string WithoutKendrickFormula(const std::string& label);
