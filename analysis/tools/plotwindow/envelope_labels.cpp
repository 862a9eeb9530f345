#include "analysis/tools/plotwindow/envelope_labels.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// How far a label's mass may lie from a whole number of isotope spacings off the envelope's
// first label: the spacing of real envelopes (1.0023-1.0034 Da) and the point spacing allow
// far less.
constexpr double kOffsetTolerance = 0.15;
constexpr int kMaxOffset = 2; // isotopes between the first and the last label of an envelope

double neutralMass(const ClusterLabel& l) {
    return (l.mz - kChargeProtonMass) * l.charge;
}

// The tallest point within a third of an isotope spacing of `mz` at charge z.
std::optional<int> isotopeTop(std::span<const double> x, std::span<const float> y, double mz, int z) {
    const double half = kIsotopePeakSpacing / z / 3;
    // x falls with the index: the points above mz + half come first, those below mz - half last.
    const auto first = std::partition_point(x.begin(), x.end(), [&](double v) { return v > mz + half; });
    const auto last = std::partition_point(first, x.end(), [&](double v) { return v >= mz - half; });
    std::optional<int> top;
    for (auto it = first; it != last; ++it) {
        const int k = static_cast<int>(it - x.begin());
        if (std::isfinite(y[k]) && (!top || y[k] > y[*top]))
            top = k;
    }
    return top;
}

} // namespace

void SameIsotopeAcrossChargeStates(std::span<const double> x, std::span<const float> y,
                                   std::vector<ClusterLabel>& labels) {
    if (labels.size() < 2 || !ChargeScan::NeverRising(x))
        return;
    std::vector<int> order(labels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return neutralMass(labels[a]) < neutralMass(labels[b]); });
    std::vector<char> grouped(labels.size(), 0);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (grouped[order[start]])
            continue;
        const double anchor = neutralMass(labels[order[start]]);
        // Members in the order the run labelled them (most intense first), with their isotope
        // offset from the anchor.
        std::vector<std::pair<int, int>> members;
        for (std::size_t k = start; k < order.size(); ++k) {
            const int i = order[k];
            const double d = neutralMass(labels[i]) - anchor;
            if (d > kMaxOffset * kIsotopePeakSpacing + kOffsetTolerance)
                break;
            const int offset = static_cast<int>(std::lround(d / kIsotopePeakSpacing));
            const bool sameCharge = std::any_of(members.begin(), members.end(), [&](const auto& m) {
                return labels[m.first].charge == labels[i].charge;
            });
            if (grouped[i] || sameCharge || std::fabs(d - offset * kIsotopePeakSpacing) > kOffsetTolerance)
                continue;
            grouped[i] = 1;
            members.push_back({i, offset});
        }
        std::sort(members.begin(), members.end());
        const bool oneIsotope = std::all_of(members.begin(), members.end(),
                                            [&](const auto& m) { return m.second == members[0].second; });
        if (oneIsotope)
            continue;
        // The isotope with the largest height over the charge states; on a tie the one of the
        // first labelled (most intense) cluster.
        std::optional<int> best;
        double bestHeight = 0;
        for (const auto& candidate : members) {
            const int c = candidate.second;
            double height = 0;
            for (const auto& [i, offset] : members) {
                const ClusterLabel& l = labels[i];
                if (const auto top =
                        isotopeTop(x, y, l.mz + (c - offset) * kIsotopePeakSpacing / l.charge, l.charge))
                    height += y[*top];
            }
            if (!best || height > bestHeight) {
                best = c;
                bestHeight = height;
            }
        }
        for (const auto& [i, offset] : members) {
            if (offset == *best)
                continue;
            ClusterLabel& l = labels[i];
            if (const auto top =
                    isotopeTop(x, y, l.mz + (*best - offset) * kIsotopePeakSpacing / l.charge, l.charge)) {
                l.mz = x[*top];
                l.intensity = y[*top];
            }
        }
    }
}

void OneLabelAPeak(std::vector<ClusterLabel>& labels) {
    std::vector<char> dropped(labels.size(), 0);
    for (std::size_t a = 0; a < labels.size(); ++a)
        for (std::size_t b = a + 1; b < labels.size() && !dropped[a]; ++b) {
            if (dropped[b])
                continue;
            const int za = labels[a].charge, zb = labels[b].charge;
            if (!(std::fabs(labels[a].mz - labels[b].mz) < 0.25 * kIsotopePeakSpacing / std::max(za, zb)))
                continue;
            const bool laterIsMultiple = za > 0 && zb > za && zb % za == 0;
            dropped[laterIsMultiple ? a : b] = 1;
        }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (!dropped[k])
            labels[kept++] = labels[k];
    labels.resize(kept);
}
