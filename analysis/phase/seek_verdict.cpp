/*
 * Judges a finished phase search and builds grid ranges from a file's own excitation.
 * JudgeSeekOptimum checks the reasons in order: nothing scored, the grid not finished, the best
 * point on an edge, and too little contrast. It returns at the first that applies and sets optimum
 * only when none does. ExcitationOutsideGrid and GridAroundExcitation both treat sweep rates by
 * magnitude: the first checks a file's values against the settings' ranges, and the second builds
 * ranges around them.
 */
#include "analysis/phase/seek_verdict.h"

#include "platform/text/printf_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// With %g a number takes its shortest form: 0.2 prints as "0.2" and 1234567 as "1.23457e+06".
std::string number(double v) {
    return text::printfString("%g", v);
}

} // namespace

SeekVerdict JudgeSeekOptimum(const PhaseSeekResult& r, const PhaseSeekSettings& s) {
    SeekVerdict v;
    // The axis lengths are rebuilt from the settings with GridValues, so that the table can be
    // checked against the full sweeps x delays size.
    const std::size_t sweeps = GridValues(s.sweep_low, s.sweep_high, s.sweep_pts).size();
    const std::size_t delays = GridValues(s.delay_low_ms, s.delay_high_ms, s.delay_pts).size();
    // Written as a negation, so a NaN best score also counts as nothing scored.
    if (r.table.empty() || sweeps == 0 || delays == 0 || !(r.best_score > 0)) {
        v.why = "no grid point scored above the threshold";
        return v;
    }
    if (r.stopped || r.table.size() < sweeps * delays) {
        v.why = "the search was stopped before the grid was done";
        return v;
    }
    // The table runs delay by delay, every sweep rate within a delay.
    std::size_t best = 0;
    // Ties keep the earliest grid point, since the test is a strict greater-than.
    std::vector<double> scores;
    for (std::size_t k = 0; k < r.table.size(); ++k) {
        scores.push_back(r.table[k].point_best);
        if (r.table[k].point_best > r.table[best].point_best)
            best = k;
    }
    // nth_element only places the middle element. With an even count it takes the upper middle:
    // for {1, 2, 3, 9} index 2 gives 3.
    std::nth_element(scores.begin(), scores.begin() + static_cast<std::ptrdiff_t>(scores.size() / 2), scores.end());
    const double median = scores[scores.size() / 2];
    // A zero median gives infinite contrast, which then passes the contrast test.
    v.contrast = median > 0 ? r.table[best].point_best / median : HUGE_VAL;
    // Example: with 5 sweeps, best = 12 gives j = 2, i = 2, which is inside. Best = 14 gives j =
    // 4, the highest sweep rate.
    const std::size_t j = best % sweeps, i = best / sweeps;
    std::string edge;
    // A single-point axis meets both edge tests and is reported as lowest.
    if (j == 0 || j + 1 == sweeps)
        edge = "at the grid's " + std::string(j == 0 ? "lowest" : "highest") + " sweep rate (" +
               number(std::fabs(r.table[best].sweep)) + " Hz/us)";
    if (i == 0 || i + 1 == delays)
        edge += (edge.empty() ? "at the grid's " : " and its ") + std::string(i == 0 ? "lowest" : "highest") +
                " delay (" + number(r.table[best].delay_ms) + " ms)";
    if (!edge.empty()) {
        v.why = "the best score lies on the edge of the grid, " + edge +
                ": the maximum may lie beyond it";
        return v;
    }
    if (v.contrast < kSeekOptimumContrast) {
        v.why = text::printfString("the best score is only %.2f times the grid's median score (an optimum "
                                   "stands at least %.1f times above it): the grid shows no clear maximum",
                                   v.contrast, kSeekOptimumContrast);
        return v;
    }
    v.optimum = true;
    return v;
}

std::string ExcitationOutsideGrid(const PhaseSeekSettings& s, double sweepRate, double delayMs) {
    // The settings may hold negative rates for a downward sweep, so bounds are taken by magnitude
    // and in either order.
    const double slo = std::min(std::fabs(s.sweep_low), std::fabs(s.sweep_high));
    const double shi = std::max(std::fabs(s.sweep_low), std::fabs(s.sweep_high));
    const double dlo = std::min(s.delay_low_ms, s.delay_high_ms), dhi = std::max(s.delay_low_ms, s.delay_high_ms);
    const double tol = 1e-9;
    std::string out;
    // The relative tolerance keeps a rate equal to a bound, up to rounding, inside the grid.
    if (std::fabs(sweepRate) < slo * (1 - tol) || std::fabs(sweepRate) > shi * (1 + tol))
        out = "its script's sweep rate " + number(std::fabs(sweepRate)) + " Hz/us lies outside the " +
              number(slo) + "-" + number(shi) + " Hz/us searched";
    // The tolerance is scaled by 1 + |bound| so that it stays above zero at a delay bound of 0.
    if (delayMs < dlo - tol * (1 + std::fabs(dlo)) || delayMs > dhi + tol * (1 + std::fabs(dhi)))
        out += (out.empty() ? "its script's delay " : ", its delay ") + number(delayMs) + " ms outside the " +
               number(dlo) + "-" + number(dhi) + " ms searched";
    return out;
}

SeekGridRange GridAroundExcitation(double sweepRate, double delayMs, double initialHz, double finalHz) {
    SeekGridRange g;
    const double s = std::fabs(sweepRate), band = std::fabs(finalHz - initialHz);
    const bool banded = band > 0 && std::isfinite(band);
    // Example: 1 Hz/us (1e6 Hz/s) over a 1e5 Hz band gives 6e12 / 1e10 = 600 Hz/s, which is 6e-4
    // Hz/us.
    const double sweepHalf = banded ? 6 * (s * 1e6) * (s * 1e6) / (band * band) / 1e6 : s / 150;
    // The low bound never drops below half the rate, and the high bound mirrors it, so the grid
    // stays centred on s.
    g.sweep_low = std::max(s - sweepHalf, 0.5 * s);
    g.sweep_high = s + (s - g.sweep_low);
    const double d = std::max(delayMs, 0.0);
    // 3 / B seconds is 3000 / B ms. A 1e5 Hz band gives 0.03 ms.
    const double wanted = banded ? 3e3 / band : 0.2;
    // Capping the half-width at d keeps delay_low_ms at 0 or above. With d = 0 the grid runs from
    // 0 to the full half-width.
    const double h = d > 0 ? std::min(wanted, d) : wanted;
    g.delay_low_ms = d > 0 ? d - h : 0;
    g.delay_high_ms = d + h;
    return g;
}
