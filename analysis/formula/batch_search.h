// The batch composition search of one Kendrick series: the best-scoring formula for the seed
// m/z, written over the seed's series (or "No Hit").
#pragma once

#include "analysis/formula/composition_search.h"
#include "analysis/formula/formula_candidate.h"
#include "analysis/formula/formula_settings.h"
#include "analysis/formula/formula_workspace.h"

#include <string>

struct BatchSearchOutcome {
    int result = 0;   // accepted candidates with a score, -1 quit at the tolerance question, -2 refused
    bool cut = false; // the iteration limit cut the candidate list
    std::string title, message; // why it was refused
};

BatchSearchOutcome find_masses(FormulaWorkspace& ws, const FormulaSettings& settings, double mz, int seed_index,
                               double ppm, bool odd, int limit_user1, int limit_user2, bool positive,
                               bool no_topdown);

// A FormulaCandidate whose `best` fields hold `counts`, with the symbols of the settings.
FormulaCandidate CandidateFromCounts(const ElementCounts& counts, const FormulaSettings& settings);
// The same for a candidate of the search, with its DBE, mass and score.
FormulaCandidate CandidateFromFound(const FoundCandidate& found, const FormulaSettings& settings);
