/*
 * Works on the text rows of the Kendrick list and of the candidate list, to choose a recalibration
 * series and to test candidate classes. AllowedClassPattern builds its patterns once.
 * MatchAllowedClasses compares them as prefixes of the class text that CandidateClassText cuts out
 * of a row. Because each pattern ends with the escape character, a match stops exactly where the
 * row's class ends, so "O1 \033" never matches "O16 \033". MostAbundantSeriesRow reads series
 * numbers and abundances through the Kendrick row helpers and keeps no state between calls.
 */
#include "analysis/batch/jobs/job_classes.h"

#include "analysis/formula/kendrick_list_rows.h"

#include <array>

const std::string& AllowedClassPattern(int k) {
    // Built on the first call. Indices 0 to 5 hold the fixed classes and 6 to 21 hold O1 to O16
    // (o=1 lands at 6, o=16 at 21), then 22 and 23.
    static const std::array<std::string, kAllowedClassCount> patterns = [] {
        std::array<std::string, kAllowedClassCount> p;
        const char* first[] = {"HC", "S1 ", "S2 ", "S1 O1 ", "N1 ", "N1 O2 "};
        for (int i = 0; i < 6; ++i)
            p[static_cast<std::size_t>(i)] = first[i];
        for (int o = 1; o <= 16; ++o)
            p[static_cast<std::size_t>(5 + o)] = "O" + std::to_string(o) + " ";
        p[22] = "N4O4V1 ";
        p[23] = "N4Ni1 ";
        for (std::string& s : p)
            s += '\033';
        return p;
    }();
    return patterns[static_cast<std::size_t>(k)];
}

int MostAbundantSeriesRow(const std::vector<std::string>& labels) {
    int bestRow = -1, runRow = -1;
    double bestSum = 0, runSum = 0;
    int runSeries = 0; // leading rows of series 0 join the first run
    auto close = [&] {
        if (runRow >= 0 && (bestRow < 0 || runSum > bestSum)) {
            bestRow = runRow;
            bestSum = runSum;
        }
    };
    for (int row = 0; row < static_cast<int>(labels.size()); ++row) {
        const std::string& label = labels[static_cast<std::size_t>(row)];
        if (IsKendrickSeparatorRow(label))
            continue;
        const int series = KendrickRowInt(label, kKendrickRowSeries).value_or(0);
        // A row without a series number counts as series 0, and one without an abundance adds 0. A
        // series that returns after another starts a new run. Example: series 1 with 5 and 3, then
        // series 2 with 9, gives sums of 8 at row 0 and 9 at row 2, so the result is row 2.
        if (series != runSeries) {
            close();
            runSeries = series;
            runRow = row;
            runSum = 0;
        } else if (runRow < 0) {
            runRow = row;
        }
        runSum += KendrickRowDouble(label, kKendrickRowAbundance).value_or(0);
    }
    close();
    return bestRow;
}

std::string CandidateClassText(const std::string& label) {
    const std::string escape = "\033p80l";
    const std::size_t at = label.find(escape);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + escape.size();
    const std::size_t end = label.find('\033', from);
    return end == std::string::npos ? label.substr(from) : label.substr(from, end - from + 1);
}

ClassMatch MatchAllowedClasses(const std::vector<std::string>& candidates, const std::vector<bool>& allowed) {
    ClassMatch m;
    for (int row = 0; row < static_cast<int>(candidates.size()); ++row) {
        const std::string cls = CandidateClassText(candidates[static_cast<std::size_t>(row)]);
        if (cls.empty())
            continue;
        for (int k = 0; k < kAllowedClassCount && k < static_cast<int>(allowed.size()); ++k) {
            if (!allowed[static_cast<std::size_t>(k)])
                continue;
            const std::string& pattern = AllowedClassPattern(k);
            if (cls.compare(0, pattern.size(), pattern) == 0) {
                ++m.count;
                m.lastRow = row;
                m.classText = pattern;
                break;
            }
        }
    }
    return m;
}

bool HasCandidateOfClass(const std::vector<std::string>& candidates, const std::string& classText) {
    // An empty prefix would match every row, even one that has no class column.
    if (classText.empty())
        return false;
    for (const std::string& label : candidates)
        if (CandidateClassText(label).compare(0, classText.size(), classText) == 0)
            return true;
    return false;
}
