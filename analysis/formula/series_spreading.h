// Spreading one formula over a whole CH2 series, and the look-ups the series assignment and
// the isotope rules share.
#pragma once

#include "analysis/formula/formula_candidate.h"
#include "analysis/formula/kendrick_peak.h"

#include <array>
#include <string>
#include <vector>

struct SpreadContext {
    std::array<double, 6> userMasses{}; // for the theoretical m/z
    bool outOfLimitCheck = true;        // off with "Ignore Overlimit"
    std::vector<std::string>* console = nullptr;
};

// Theoretical m/z of an assigned entry from its counts (-1 when `hits` is 0); stores it in
// `theor_mz` with the ppm error.
double CalculateTheorMass(KendrickPeak& entry, bool positive, const std::array<double, 6>& userMasses);

// Writes `candidate` (its `best` fields hold the formula of entry `peak_index`) over every
// member of that entry's series, each member shifted by whole CH2 units. Code 0 writes
// "No Hit" (score 0). A member whose carbon or hydrogen count would go negative stays
// unassigned; the others are assigned. Returns 0, or -1 without changing anything when the
// formula itself holds a negative count.
int assign_single_hit(KendrickArrays& arrays, int peak_index, FormulaCandidate candidate, bool odd, double score,
                      int code, double tol_ppm, bool positive, int hit_number, const SpreadContext& context);

// The unassigned entries strictly inside target +- window and strictly less abundant than
// `abundance_limit`: returns their number; when there are any, fills `index_list` (array
// order), sets `closest_index` to the one nearest the target (the first on ties) and moves
// `target_mz` to its m/z.
int LocateKendrickMass(double& target_mz, const std::vector<KendrickPeak>& peaks, double window,
                       std::vector<int>& index_list, int& closest_index, double abundance_limit);

// Index of the first member of the series of entry `index`.
int FirstSeriesMember(const std::vector<KendrickPeak>& peaks, int index);
