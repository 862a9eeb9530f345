/*
 * Runs one composition search for the seed peak of a Kendrick series and writes the outcome over
 * that series. find_masses refuses bad input with a message (-2) and asks once whether to go on
 * when the tolerance reaches 1 u. It then keeps the accepted candidates, drops in top-down mode
 * those that lower odd-array members of the series rule out, and picks the lowest score. The
 * survivors' count is the result, and the best candidate, or an empty one marked "No Hit", goes to
 * assign_single_hit.
 */
#include "analysis/formula/batch_search.h"

#include "analysis/formula/ch2_mass.h"
#include "analysis/formula/composition_search.h"
#include "analysis/formula/nearest_integer.h"
#include "analysis/formula/series_spreading.h"

namespace {

// With top-down isotopes, in the odd array: the lower members of the seed's series must keep a
// carbon and hydrogen count of 0 or more.
bool ExtensionAllows(const std::vector<KendrickPeak>& a, int seed, double mz, const ElementCounts& c) {
    // A seed at index 1 or below, or the first member of its series, has no lower members to
    // check.
    if (seed - 1 <= 0 || a[static_cast<std::size_t>(seed - 1)].series < a[static_cast<std::size_t>(seed)].series) {
        return true;
    }
    const int series = a[static_cast<std::size_t>(seed)].series;
    // Walks down while the series holds, never reaching index 0. w is the number of CH2 steps to
    // each lower member: an m/z difference of 28.03 gives w = 2, so the formula needs C >= 2 and H
    // >= 4.
    for (int p = seed - 1; p >= 1 && a[static_cast<std::size_t>(p)].series == series; --p) {
        const int w = NearestInteger((mz - a[static_cast<std::size_t>(p)].mz) / kCh2MassRounded);
        if (c[kCarbon] - w < 0 || c[kHydrogen] - 2 * w < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

FormulaCandidate CandidateFromCounts(const ElementCounts& counts, const FormulaSettings& settings) {
    FormulaCandidate f;
    f.C().best = f.C().count = counts[kCarbon];
    f.H().best = f.H().count = counts[kHydrogen];
    for (int slot = kNitrogen; slot <= kPhosphorus; ++slot) {
        f.hetero(slot).best = f.hetero(slot).count = counts[static_cast<std::size_t>(slot)];
    }
    for (std::size_t k = 0; k < 6; ++k) {
        f.user[k].best = f.user[k].count = counts[kUser1 + k];
        f.user[k].symbol = settings.userSymbol(k);
        f.user[k].enabled = settings.user[k].enabled ? 1 : 0;
    }
    return f;
}

FormulaCandidate CandidateFromFound(const FoundCandidate& found, const FormulaSettings& settings) {
    FormulaCandidate f = CandidateFromCounts(found.counts, settings);
    f.dbe = found.dbe;
    f.best_mass = f.calc_mass = found.mass;
    f.best_score = f.score = found.score;
    return f;
}

BatchSearchOutcome find_masses(FormulaWorkspace& ws, const FormulaSettings& settings, double mz, int seed_index,
                               double ppm, bool odd, int limit_user1, int limit_user2, bool positive,
                               bool no_topdown) {
    BatchSearchOutcome out;
    if (auto problem = CheckSearchInput(settings, mz, ppm)) {
        out.result = -2;
        out.title = problem->first;
        out.message = problem->second;
        return out;
    }
    // The absolute tolerance reaches 1 u, e.g. mz 500 at 2000 ppm. The question is asked only
    // while no answer is stored, and without a callback the answer is no.
    if (mz * ppm / 1000000.0 >= 1.0) {
        if (!ws.largeToleranceGoOn) {
            ws.largeToleranceGoOn = ws.goOnWithLargeTolerance && ws.goOnWithLargeTolerance(false);
        }
        // A stored no ends this search with -1, and later searches as well while it stays stored.
        if (!*ws.largeToleranceGoOn) {
            out.result = -1;
            return out;
        }
    }
    const bool topDown = settings.topDown && !no_topdown;
    const CompositionResult found =
        SearchCompositions(settings, SearchCall{mz, ppm, limit_user1, limit_user2, positive, topDown});
    out.cut = found.cut;
    std::vector<KendrickPeak>& a = ws.arrays.array(odd);
    const FoundCandidate* best = nullptr;
    for (const FoundCandidate& f : found.candidates) {
        // Candidates with score -1 or not accepted neither count nor compete, even if showAll
        // accepted them.
        if (!f.accepted || f.score == -1) {
            continue;
        }
        if (topDown && odd && !ExtensionAllows(a, seed_index, mz, f.counts)) {
            continue;
        }
        ++out.result;
        // Strict < keeps the first of equal scores, the earlier one in search order. best points
        // into found.candidates, which lives until return.
        if (best == nullptr || f.score < best->score) {
            best = &f;
        }
    }
    const SpreadContext context{settings.userMasses(), !settings.ignoreOverLimit, &ws.console};
    // With no survivor the result stays 0, the seed is marked "No Hit" and an empty candidate is
    // passed on with zero values.
    if (best == nullptr) {
        KendrickPeak& seed = a[static_cast<std::size_t>(seed_index)];
        seed.formula = "No Hit";
        seed.class_text.clear();
        assign_single_hit(ws.arrays, seed_index, FormulaCandidate{}, odd, 0.0, 0, ppm, positive, 0, context);
        return out;
    }
    const FormulaCandidate candidate = CandidateFromFound(*best, settings);
    // A list cut by the iteration limit is never called unique.
    if (out.result == 1 && !out.cut) {
        assign_single_hit(ws.arrays, seed_index, candidate, odd, 100.0, 1, ppm, positive, 1, context);
    } else {
        // Several survivors, or a cut list, are passed with 50.0, 100 and the survivor count.
        assign_single_hit(ws.arrays, seed_index, candidate, odd, 50.0, 100, ppm, positive, out.result, context);
    }
    return out;
}
