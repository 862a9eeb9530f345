// Elemental composition search: every formula of C, H, N, O, S, P and up to six user elements
// whose m/z lies within the tolerance of a measured m/z, in the search order carbon descending,
// then N, O, S, P and user elements 1-6 ascending, with its DBE, ppm error and golf score.
#pragma once

#include "analysis/formula/formula_settings.h"
#include "analysis/formula/kendrick_peak.h"

#include <optional>
#include <string>
#include <vector>

struct SearchCall {
    double mz = 0;
    double ppm = 1.0;
    int limitUser1 = 10000; // caps on the maxima of user elements 1 and 2
    int limitUser2 = 10000;
    bool positive = true; // the caller's ion-mode argument (oxygen counts in the score)
    bool topDown = false; // 13C and 34S switched off for the search
};

// The search limits once resolved for one m/z: the derived maxima filled in, the carbon start
// in place of the carbon maximum, disabled user elements at 0.
struct ResolvedSearch {
    double mz = 0, tol = 0;
    double massOffset = 0, dbeOffset = 0;
    std::array<double, 12> mass{}; // per ElementCounts slot
    std::array<int, 12> min{}, max{};  // max[kHydrogen] -1: no upper limit; max[kCarbon] = carbon start
    std::array<bool, 6> enabled{};
    std::array<int, 6> valence{};
    bool onlyOneUser = false;
};

struct FoundCandidate {
    ElementCounts counts{};
    double mass = 0; // m/z of the candidate, electron included
    double dbe = 0;
    double ppmError = 0;
    double score = -1; // -1 rejected
    bool accepted = false;
};

struct CompositionResult {
    std::vector<FoundCandidate> candidates; // every candidate in tolerance, search order, up to MAX_ITER
    bool cut = false;                       // more candidates lay in tolerance beyond MAX_ITER
};

// A message (title, text) for settings or inputs that cannot be searched: m/z or ppm not
// finite and positive, negative minima, maxima below minima, MAX_ITER below 1, an enabled
// user element lighter than 0.5 u. nullopt when the search can run.
std::optional<std::pair<std::string, std::string>> CheckSearchInput(const FormulaSettings& s, double mz,
                                                                     double ppm);

ResolvedSearch ResolveSearch(const FormulaSettings& s, const SearchCall& call);

// Hydrogen for a formula whose other counts are fixed: the count that brings it nearest the
// m/z from below or just above; false when it is out of tolerance or outside the H limits.
bool HydrogenFor(const ResolvedSearch& r, ElementCounts& counts, double& mass);

// The candidates in tolerance, in search order (no iteration limit).
void EnumerateInTolerance(const ResolvedSearch& r, std::vector<FoundCandidate>& out);
// The same by the plain nested loops with mass pruning at every level; the reference for the
// fast enumeration above.
void EnumerateInTolerancePlain(const ResolvedSearch& r, std::vector<FoundCandidate>& out);

// DBE, error, score and acceptance of each candidate; applies MAX_ITER.
CompositionResult EvaluateCandidates(const ResolvedSearch& r, const FormulaSettings& s, const SearchCall& call,
                                     std::vector<FoundCandidate> inTolerance);

// CheckSearchInput must have passed.
CompositionResult SearchCompositions(const FormulaSettings& s, const SearchCall& call);
