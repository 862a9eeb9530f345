#include "analysis/tools/plotwindow/mass_limit_ladder.h"

#include <cmath>
#include <cstdio>

int ChargeAboveMassLimit(const ChargeScan& s, int i, int z, int count, double T) {
    if (z <= 0 || count <= 0)
        return 0;
    // Ahead by a rung of twice the threshold at least: ladders of charges far apart share few
    // rungs, and a weak state's own ladder may step on the noise.
    const double own = score_high_charge(s, i, z, T) + std::log(2.0);
    int best = 0;
    double bestScore = own;
    for (int k = 2; k <= 8; ++k) {
        const long long c = static_cast<long long>(k) * z;
        if (c <= count || c > 32767)
            continue;
        const double score = score_high_charge(s, i, static_cast<int>(c), T);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(c);
        }
    }
    return best;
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
