/*
 * Runs the composition search for one m/z and either turns every accepted candidate into a
 * labelled list row or writes the picked one over the Kendrick series of a peak through
 * assign_single_hit. Input is checked first, and a tolerance of one m/z or more runs only if the
 * workspace's question callback agrees. Rows hold the absolute ppm error until SortSingleFormCalc
 * orders them and swaps that value for the row's old position.
 */
#include "analysis/formula/single_search.h"

#include "analysis/formula/batch_search.h"
#include "analysis/formula/composition_search.h"
#include "analysis/formula/formula_text.h"
#include "analysis/formula/series_spreading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string ListLabel(double error, const std::string& classText, const std::string& formula, double dbe) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, "\033p1l%.4f\033p80l%s\033p220l%s\033p500l%f ", error,
                                classText.c_str(), formula.c_str(), dbe);
    // snprintf returns the length it wanted, so the count is clamped to the buffer: a label longer
    // than 511 characters is cut, and an encoding error (a negative count) gives an empty label.
    return std::string(buffer,
                       static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

} // namespace

// A list of one returns 1 at once; an empty list falls through and returns 0 unchanged. Example:
// values 2.1, 0.4, 1.0 sort to the rows of old positions 1, 2, 0, and those positions become their
// values; stable_sort keeps equal errors in search order.
int SortSingleFormCalc(std::vector<FormulaListItem>& list) {
    if (list.size() == 1) {
        list[0].value = 0;
        return 1;
    }
    std::vector<std::pair<double, std::size_t>> order;
    for (std::size_t i = 0; i < list.size(); ++i) {
        order.emplace_back(list[i].value, i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FormulaListItem> sorted;
    for (const auto& [value, position] : order) {
        sorted.push_back({list[position].label, static_cast<double>(position)});
    }
    list = std::move(sorted);
    return 0;
}

SingleSearchOutcome find_masses_single(FormulaWorkspace& ws, const FormulaSettings& settings, double mz,
                                       double ppm, int limit_user1, int limit_user2, bool positive, int pick,
                                       bool odd, int peak_index, int list_size) {
    SingleSearchOutcome out;
    if (auto problem = CheckSearchInput(settings, mz, ppm)) {
        out.result = -2;
        out.title = problem->first;
        out.message = problem->second;
        return out;
    }
    // The absolute tolerance in m/z: 500 at 2000 ppm gives exactly 1.0, which already needs the
    // user's go-ahead; a missing callback counts as no.
    if (mz * ppm / 1000000.0 >= 1.0 && !(ws.goOnWithLargeTolerance && ws.goOnWithLargeTolerance(true))) {
        out.result = -1;
        return out;
    }
    const CompositionResult found =
        SearchCompositions(settings, SearchCall{mz, ppm, limit_user1, limit_user2, positive, false});
    out.cut = found.cut;
    const std::array<std::string, 6> symbols = settings.userSymbols();
    // Counts accepted candidates only, so `pick` is a position among them in search order, and the
    // loop goes on past the pick so the result still counts them all.
    int number = 0;
    for (const FoundCandidate& f : found.candidates) {
        if (!f.accepted) {
            continue;
        }
        if (pick < 0) {
            out.list.push_back(
                {ListLabel(f.ppmError, ClassText(f.counts, symbols), FormulaText(f.counts, symbols), f.dbe),
                 std::fabs(f.ppmError)});
        } else if (number == pick) {
            std::vector<KendrickPeak>& a = ws.arrays.array(odd);
            if (peak_index < 0 || peak_index >= static_cast<int>(a.size())) {
                out.result = -2;
                out.title = "Operator Error";
                out.message = "The peak to assign is not in the Kendrick arrays.";
                return out;
            }
            const FormulaCandidate candidate = CandidateFromFound(f, settings);
            int userAtoms = 0;
            for (std::size_t k = 0; k < 6; ++k) {
                userAtoms += candidate.user[k].enabled * f.counts[kUser1 + k];
            }
            // Codes split on whether any enabled user element is present and whether the list had
            // one row: 200 or 400 with user atoms, 1 or 100 without.
            const int code = userAtoms > 0 ? (list_size == 1 ? 200 : 400) : (list_size == 1 ? 1 : 100);
            const SpreadContext context{settings.userMasses(), !settings.ignoreOverLimit, &ws.console};
            // Picks 0 and 1 both become hit number 1. A refusal leaves theorMass at -1 and sets
            // the error text, which also keeps the cut warning below from replacing it.
            if (assign_single_hit(ws.arrays, peak_index, candidate, odd, f.score, code, ppm, positive,
                                  std::max(1, pick), context) < 0) {
                out.title = "Formula Calculator Error";
                out.message = "This formula would give members of the series a negative number of atoms; it "
                              "was not assigned.";
            } else {
                out.theorMass = f.mass;
            }
        }
        ++number;
    }
    out.result = number;
    if (number > 0 && settings.sort && pick < 0) {
        SortSingleFormCalc(out.list);
    }
    if (number == 0) {
        out.list.push_back({"No Hit", 1.0});
    }
    if (out.cut && out.message.empty()) {
        char text[300];
        std::snprintf(
            text, sizeof text,
            "The search stopped at Max Iterations (%i): the candidate list was cut and more formulas "
            "may fit this m/z.",
            settings.maxIter);
        out.title = "Warning";
        out.message = text;
    }
    return out;
}
