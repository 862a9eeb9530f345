/*
 * Reads Kendrick list rows whose columns are each marked by an escape character followed by a
 * column code. It parses numbers after a marker, treats empty rows or rows with an asterisk before
 * the formula column as separators, and maps a row to its array and entry. It also collects the
 * block of rows between separators around a row, picks the most abundant run of rows sharing
 * series and odd flag, and searches the labels without regard to case.
 */
#include "analysis/formula/kendrick_list_rows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Only the first occurrence of the marker counts; the result is the position just past it.
std::optional<std::size_t> columnStart(const std::string& label, const char* escape) {
    const std::string pattern = std::string(1, '\033') + escape;
    const std::size_t at = label.find(pattern);
    if (at == std::string::npos)
        return std::nullopt;
    return at + pattern.size();
}

} // namespace

std::optional<int> KendrickRowInt(const std::string& label, const char* escape) {
    const auto start = columnStart(label, escape);
    if (!start)
        return std::nullopt;
    const char* begin = label.c_str() + *start;
    char* end = nullptr;
    // strtol skips leading spaces and stops at the first non-digit, so the next column's marker
    // ends the number; a marker with no digits after it gives nullopt.
    const long v = std::strtol(begin, &end, 10);
    if (end == begin)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<double> KendrickRowDouble(const std::string& label, const char* escape) {
    const auto start = columnStart(label, escape);
    if (!start)
        return std::nullopt;
    const char* begin = label.c_str() + *start;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    return v;
}

bool IsKendrickSeparatorRow(const std::string& label) {
    // Only the row text counts: the formula column of a series with several hits starts with
    // a "*" marker, and that row is an entry like any other.
    return label.empty() || WithoutKendrickFormula(label).find('*') != std::string::npos;
}

std::optional<KendrickRowEntry> KendrickEntryOfRow(const std::string& label) {
    if (IsKendrickSeparatorRow(label))
        return std::nullopt;
    const auto number = KendrickRowInt(label, kKendrickRowNumber);
    const auto odd = KendrickRowInt(label, kKendrickRowOdd);
    // Row numbers are 1-based, so number 5 with odd flag 1 becomes the odd entry at index 4.
    if (!number || !odd || *number < 1)
        return std::nullopt;
    return KendrickRowEntry{*odd != 0, *number - 1};
}

std::vector<int> KendrickSeriesRows(const std::vector<std::string>& labels, int row) {
    const int n = static_cast<int>(labels.size());
    std::vector<int> rows;
    if (row < 0 || row >= n || IsKendrickSeparatorRow(labels[static_cast<std::size_t>(row)]))
        return rows;
    // Rows above are gathered upward and then reversed, so with separators at rows 2 and 7 and row
    // 4 chosen, the result is 3, 4, 5, 6 in ascending order.
    for (int r = row - 1; r >= 0 && !IsKendrickSeparatorRow(labels[static_cast<std::size_t>(r)]); --r)
        rows.push_back(r);
    std::reverse(rows.begin(), rows.end());
    for (int r = row; r < n && !IsKendrickSeparatorRow(labels[static_cast<std::size_t>(r)]); ++r)
        rows.push_back(r);
    return rows;
}

KendrickRunChoice FindAbundantKendrickRun(const std::vector<std::string>& labels, int minMembers,
                                          std::optional<double> below) {
    KendrickRunChoice best;
    int runStart = -1, runMembers = 0, runSeries = 0, runOdd = 0;
    double runSum = 0;
    // A run is judged only once it has ended; below is an exclusive upper limit, and the strict
    // comparison keeps the earlier run on a tie.
    const auto judge = [&] {
        if (runStart < 0 || runMembers < minMembers)
            return;
        if (below && !(runSum < *below))
            return;
        if (runSum > best.sum)
            best = {runStart, runSum};
    };
    for (std::size_t r = 0; r < labels.size(); ++r) {
        const std::string& label = labels[r];
        // Separator rows are skipped without closing the current run, so a run only ends on a
        // change of series or odd flag.
        if (IsKendrickSeparatorRow(label))
            continue;
        const int series = KendrickRowInt(label, kKendrickRowSeries).value_or(-1);
        const int odd = KendrickRowInt(label, kKendrickRowOdd).value_or(0);
        const double abundance = KendrickRowDouble(label, kKendrickRowAbundance).value_or(0);
        if (runStart >= 0 && series == runSeries && odd == runOdd) {
            ++runMembers;
            runSum += abundance;
            continue;
        }
        judge();
        runStart = static_cast<int>(r);
        runMembers = 1;
        runSeries = series;
        runOdd = odd;
        runSum = abundance;
    }
    // The last run has no following row to close it, so it is judged here.
    judge();
    return best;
}

int SearchKendrickRows(const std::vector<std::string>& labels, int after, const std::string& text) {
    // Characters are passed through unsigned char so negative char values never reach tolower; an
    // empty text matches the first row searched.
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    const std::string wanted = lower(text);
    // A negative after starts the search at row 0, and -1 means no later row matched.
    for (int r = std::max(after + 1, 0); r < static_cast<int>(labels.size()); ++r)
        if (lower(labels[static_cast<std::size_t>(r)]).find(wanted) != std::string::npos)
            return r;
    return -1;
}

std::string WithoutKendrickFormula(const std::string& label) {
    const std::size_t cut = label.find(kKendrickFormulaEscape);
    return cut == std::string::npos ? label : label.substr(0, cut);
}
