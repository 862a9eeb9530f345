#include "analysis/tools/plotwindow/ladder_harmonics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whether the state of charge c that the ladder of charge z at point i steps on has been given
// to a cluster of that charge: a point within the mass accuracy of its m/z carries the mark c.
bool StateLabelled(const ChargeScan& s, int i, int z, int c) {
    const auto& x = s.x;
    const int n = s.n();
    if (c < 1)
        return false;
    const double target = (z * x[i] + (c - z) * kChargeProtonMass) / c;
    if (!(target < x[0]) || !(target > x[n - 1]))
        return false;
    const int a = c < z ? LastNotBelow(s, i, target) : FirstNotAbove(s, i, target);
    const double tol = s.accuracyPpm / 1000000 * x[a];
    auto holds = [&](int j) { return s.marks[j] == c; };
    for (int j = a; j < n && x[j] > x[a] - tol; ++j)
        if (holds(j))
            return true;
    for (int j = a - 1; j >= 0 && x[j] < x[a] + tol; --j)
        if (holds(j))
            return true;
    return false;
}

} // namespace

int LadderChargeAmongHarmonics(const ChargeScan& s, int i, int chosen, int count, double T) {
    if (chosen <= 0)
        return chosen;
    const double floor = score_high_charge(s, i, chosen, T) - std::log(2.0);
    // Halves and thirds, doubles and triples: the ladders of charges farther apart share too
    // few rungs to score alike.
    std::vector<int> family;
    for (int k : {3, 2})
        if (chosen % k == 0)
            family.push_back(chosen / k);
    family.push_back(chosen);
    for (int k : {2, 3})
        if (chosen <= count / k)
            family.push_back(k * chosen);
    // Of the charges that score alike, the one with the most neighbouring states labelled at
    // their own charge (the higher on a tie): a peak inside an envelope has two such states, one
    // at an end one; the ladder of a multiple steps between the states, and the neighbours of a
    // sub-multiple's ladder are states labelled at other charges.
    int best = chosen, bestLabelled = 0;
    for (auto it = family.rbegin(); it != family.rend(); ++it) {
        const int z = *it;
        if (z != chosen && !(score_high_charge(s, i, z, T) >= floor))
            continue;
        const int labelled = StateLabelled(s, i, z, z - 1) + StateLabelled(s, i, z, z + 1);
        if (labelled > bestLabelled) {
            best = z;
            bestLabelled = labelled;
        }
    }
    return best;
}
