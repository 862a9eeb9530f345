#include "analysis/tools/plotwindow/mass_limit_ladder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The tallest intensity within the mass accuracy of m/z `mz` (marked points included: the states
// of a protein cut by the limit are labelled at parts of their charge as the run goes), or -1
// where `mz` lies outside the display.
double TallestNear(const ChargeScan& s, double mz) {
    const int n = s.n();
    if (n < 2 || !(mz >= std::min(s.x[0], s.x[n - 1]) && mz <= std::max(s.x[0], s.x[n - 1])))
        return -1;
    const double tol = s.accuracyPpm * 1e-6 * mz;
    double top = -1;
    if (s.falling) {
        // First index whose m/z is at or below mz + tol.
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (s.x[mid] > mz + tol)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int i = lo; i < n && s.x[i] >= mz - tol; ++i)
            top = std::max(top, static_cast<double>(s.y[i]));
        return top;
    }
    for (int i = 0; i < n; ++i)
        if (std::fabs(s.x[i] - mz) <= tol)
            top = std::max(top, static_cast<double>(s.y[i]));
    return top;
}

} // namespace

int ChargeAboveMassLimit(const ChargeScan& s, int i, int z, int count, double level) {
    if (z <= 0 || count <= 0)
        return 0;
    // The neutral mass the charge c would give, and its states at c - 1 and c + 1: charges the
    // ladder of z never steps on where c is a multiple of z. Both stand above the noise only
    // where the protein is that heavy; for a protein labelled at its own charge they fall between
    // its states, on the noise.
    const double proton = 1.00727647;
    // Neighbouring states of one envelope stand within a few tens of percent of each other,
    // while the tails and sidelobes of tall lines lie over the noise far from them: the rungs
    // must reach three tenths of the label's own height.
    const double bar = std::max(level, 0.3 * static_cast<double>(s.y[i]));
    for (int k = 2; k <= 8; ++k) {
        const long long c = static_cast<long long>(k) * z;
        if (c <= count || c > 32767)
            continue;
        const double mass = static_cast<double>(c) * (s.x[i] - proton);
        const double below = TallestNear(s, mass / static_cast<double>(c - 1) + proton);
        const double above = TallestNear(s, mass / static_cast<double>(c + 1) + proton);
        if (below > bar && above > bar)
            return static_cast<int>(c);
    }
    return 0;
}

std::string UpperMassLimitNote(int labels, int allLabels, double heaviestKDa, double limitKDa) {
    if (labels < 2 || 4 * labels < allLabels)
        return {};
    char text[600];
    const double raiseTo = std::ceil(heaviestKDa * 1.1);
    std::snprintf(text, sizeof text,
                  "%d %s read a charge ladder above the Upper Mass Limit of %.1f kDa (up to %.1f kDa): the limit "
                  "cuts %s to a half, a third or a smaller part of the mass, and %s labelled at that part. "
                  "Raise the Upper Mass Limit (kDa) of the Transform Options to %.0f or more and run Poorly "
                  "Resolved Isotopic Peaks again.",
                  labels, labels == 1 ? "cluster" : "clusters", limitKDa, heaviestKDa,
                  labels == 1 ? "it" : "them", labels == 1 ? "it is" : "they are", raiseTo);
    return text;
}
