// The state the formula passes share: the Kendrick arrays, the series ranking of the last
// batch pass and the console lines the passes write.
#pragma once

#include "analysis/formula/kendrick_peak.h"
#include "analysis/formula/series_ranking.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Noise level and width of the spectrum around an m/z (a 100 m/z window), nullopt when the
// spectrum has no samples there.
struct MemberNoise {
    double level = 0;
    double width = 0;
};
using NoiseAt = std::function<std::optional<MemberNoise>(double mz)>;

struct FormulaWorkspace {
    KendrickArrays arrays;
    std::vector<SeriesRank> ranks;
    // The Kendrick step the ranking was built on; none before the first batch pass.
    std::optional<unsigned> ranksGeneration;
    NoiseAt noiseAt;
    std::vector<std::string> console;
    // Asked before a search whose tolerance reaches 1 Da: true to go on with the slower search,
    // false to quit. `singlePanel` is set for the single-peak calculator. Unset: the search quits.
    std::function<bool(bool singlePanel)> goOnWithLargeTolerance;
    // The answer to the large-tolerance question, kept for the rest of one batch pass.
    std::optional<bool> largeToleranceGoOn;
};
