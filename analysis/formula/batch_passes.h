// The batch passes of the formula assignment: every Kendrick series ranked by its largest
// abundance, one composition search per series at a seed with enough signal, the result
// spread over the series, and (top-down) the isotope rules after each series with a formula.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"

#include <string>
#include <vector>

struct PassMessage {
    std::string title, text;
};

struct BatchPassOutcome {
    int status = 0; // 0 done, -1 refused or quit (messages say why)
    std::vector<PassMessage> messages;
    double rms = -10000;
    double largestError = 0;
    int assigned = 0;
    double percent = 0;
    double seriesPercent = 0;
    int cutSearches = 0; // series whose candidate list the iteration limit cut
};

// Assigns every series without a hit (rebuilds the ranking).
BatchPassOutcome calcform3(FormulaWorkspace& ws, const FormulaSettings& settings);
// Searches again the series of the last calcform3 that have no hit and span at least
// `settings.minLimit`; no isotope rules.
BatchPassOutcome calcform4(FormulaWorkspace& ws, const FormulaSettings& settings);

// The member of a ranked series the search starts from: the first with S/N >= assignSn up to the
// most abundant one, else the most abundant one.
int SeriesSeed(const std::vector<KendrickPeak>& peaks, const SeriesRank& rank, float assignSn);
