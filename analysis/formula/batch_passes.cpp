/*
 * Runs the two batch passes of formula assignment over the ranked Kendrick series. calcform3 ranks
 * the series afresh and records the array generation that ranking belongs to. It then searches
 * each series that has no hits; with top-down on, a hit also applies the isotope rules, which may
 * mark other series. calcform4 requires that ranking to still match the arrays, and with top-down
 * off it retries series still without hits that span at least minLimit. Both passes stop at the
 * first refused or quit search and end in Finish, which fills the error and assignment figures and
 * warns about cut searches.
 */
#include "analysis/formula/batch_passes.h"

#include "analysis/formula/batch_search.h"
#include "analysis/formula/isotope_rules.h"

#include <cstdio>

namespace {

// Passed as both limit arguments of find_masses in every search of both passes.
constexpr int kUserLimit = 10000;

void Finish(FormulaWorkspace& ws, const FormulaSettings& settings, BatchPassOutcome& out) {
    const RmsResult rms = Calculate_RMS_Error(ws.arrays);
    const PercentResult pct = Calculate_Percent_Assigned(ws.arrays);
    out.rms = rms.rms;
    out.largestError = rms.largest;
    out.assigned = rms.assigned;
    out.percent = pct.percent;
    out.seriesPercent = pct.seriesPercent;
    // The warning appears only when at least one search in the pass came back cut; the count says
    // how many series were affected.
    if (out.cutSearches > 0) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "The search stopped at Max Iterations (%i) for %i series: their candidate lists were cut, "
                      "so more formulas may fit them and none of them is reported as a unique hit.",
                      settings.maxIter, out.cutSearches);
        out.messages.push_back({"Warning", text});
    }
}

// One search per rank; false when the user quit or the search was refused.
bool SearchRank(FormulaWorkspace& ws, const FormulaSettings& settings, std::size_t r, bool noTopDown,
                BatchPassOutcome& out, int& hits) {
    const SeriesRank rank = ws.ranks[r];
    const bool odd = rank.odd != 0;
    const std::vector<KendrickPeak>& a = ws.arrays.array(odd);
    const int seed = SeriesSeed(a, rank, settings.assignSn);
    // The search starts from the seed peak's m/z; the seed index is also passed on to find_masses.
    const BatchSearchOutcome found =
        find_masses(ws, settings, a[static_cast<std::size_t>(seed)].mz, seed, settings.massAccuracy, odd,
                    kUserLimit, kUserLimit, settings.positive(), noTopDown);
    // A result of -2 also carries a title and a message to show. Any negative result stops the
    // pass with status -1.
    if (found.result == -2) {
        out.messages.push_back({found.title, found.message});
    }
    if (found.result < 0) {
        out.status = -1;
        return false;
    }
    out.cutSearches += found.cut ? 1 : 0;
    hits = found.result;
    return true;
}

bool HasPeaks(const FormulaWorkspace& ws, BatchPassOutcome& out) {
    if (ws.arrays.odd.empty() && ws.arrays.even.empty()) {
        out.status = -1;
        out.messages.push_back({"Operator Error", "There are no Kendrick peaks to assign: run the Kendrick step first."});
        return false;
    }
    return true;
}

} // namespace

int SeriesSeed(const std::vector<KendrickPeak>& peaks, const SeriesRank& rank, float assignSn) {
    // Returns the first peak from rank.first up to, but not including, most_abundant whose S/N
    // reaches assignSn. For example, with first 3, most_abundant 6, S/N values 1, 5, 9 and
    // assignSn 4, it returns 4. When no peak qualifies, or first is not below most_abundant, it
    // returns most_abundant.
    for (int i = rank.first; i < rank.most_abundant; ++i) {
        if (peaks[static_cast<std::size_t>(i)].sn >= assignSn) {
            return i;
        }
    }
    return rank.most_abundant;
}

BatchPassOutcome calcform3(FormulaWorkspace& ws, const FormulaSettings& settings) {
    BatchPassOutcome out;
    if (!HasPeaks(ws, out)) {
        return out;
    }
    ws.largeToleranceGoOn.reset();
    ws.ranks = RankKendrickGroups(ws.arrays);
    // calcform4 compares this stored generation with the arrays' current one before it runs.
    ws.ranksGeneration = ws.arrays.generation;
    // The pass writes formulas and hits into the arrays but never moves an entry or its m/z:
    // one m/z order per array serves every isotope look-up of the pass.
    const KendrickMzOrders orders = settings.topDown ? BuildKendrickMzOrders(ws.arrays) : KendrickMzOrders{};
    for (std::size_t r = 0; r < ws.ranks.size(); ++r) {
        if (ws.ranks[r].hits != 0) {
            continue; // already assigned, e.g. as an isotope series
        }
        int hits = 0;
        if (!SearchRank(ws, settings, r, false, out, hits)) {
            break;
        }
        // Without top-down the rank's hits stay 0, so calcform4 will consider this series again.
        if (hits != 0 && settings.topDown) {
            ws.ranks[r].hits = hits;
            isotope_rules_single(ws, settings, settings.massAccuracy, settings.positive(), static_cast<int>(r),
                                 &orders);
        }
    }
    Finish(ws, settings, out);
    return out;
}

BatchPassOutcome calcform4(FormulaWorkspace& ws, const FormulaSettings& settings) {
    BatchPassOutcome out;
    if (!HasPeaks(ws, out)) {
        return out;
    }
    // Refuses to run when calcform3 has not run, or when the arrays have changed since it ranked
    // them.
    if (!ws.ranksGeneration || *ws.ranksGeneration != ws.arrays.generation) {
        out.status = -1;
        out.messages.push_back({"Operator Error", "Calculate the formulas of this Kendrick list first: the no-hit "
                                                  "pass retries the series that pass left without a hit."});
        return out;
    }
    ws.largeToleranceGoOn.reset();
    for (std::size_t r = 0; r < ws.ranks.size(); ++r) {
        const SeriesRank& rank = ws.ranks[r];
        // Skips series that already have hits and series too short to retry: with first 10, last
        // 12 and minLimit 3, the span of 2 is skipped.
        if (rank.hits != 0 || rank.last - rank.first < settings.minLimit) {
            continue;
        }
        int hits = 0;
        // The retry always passes noTopDown true, whatever settings.topDown says.
        if (!SearchRank(ws, settings, r, true, out, hits)) {
            break;
        }
        if (hits != 0) {
            ws.ranks[r].hits = hits;
        }
    }
    Finish(ws, settings, out);
    return out;
}
