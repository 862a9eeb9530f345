// The single-peak composition search: lists every accepted formula for one m/z, or writes the
// one the user picked over the Kendrick series of a peak.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"

#include <string>
#include <vector>

// One row of the candidate list: label with column escapes, and its value (|ppm error|, or the
// position before sorting once sorted).
struct FormulaListItem {
    std::string label;
    double value = 0;
};

struct SingleSearchOutcome {
    int result = 0;   // accepted candidates; 0 none; -1 quit at the tolerance question; -2 refused
    bool cut = false; // the iteration limit cut the list
    std::vector<FormulaListItem> list;
    double theorMass = -1; // mass of the picked candidate
    std::string title, message; // refusal, or the note that the list was cut
};

// `pick` < 0 lists; `pick` >= 0 assigns the accepted candidate of that position (search order)
// to the series of entry `peak_index` of the array `odd`.
SingleSearchOutcome find_masses_single(FormulaWorkspace& ws, const FormulaSettings& settings, double mz, double ppm,
                                       int limit_user1, int limit_user2, bool positive, int pick, bool odd,
                                       int peak_index, int list_size);

// Sorts the list by value (smallest error first); each item's value becomes its old position.
// Returns 1 for a list of one item (its value becomes 0), else 0.
int SortSingleFormCalc(std::vector<FormulaListItem>& list);
