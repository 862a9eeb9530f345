#include "analysis/tools/plotwindow/ladder_harmonics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The point nearest the m/z of the rung of charge c of the ladder of charge z at point i, when
// the rung lies within the display (-1 when it does not).
int RungPoint(const ChargeScan& s, int i, int z, int c) {
    const auto& x = s.x;
    if (c < 1)
        return -1;
    const double target = (z * x[i] + (c - z) * kChargeProtonMass) / c;
    if (!(target < x[0]) || !(target > x[s.n() - 1]))
        return -1;
    return c < z ? LastNotBelow(s, i, target) : FirstNotAbove(s, i, target);
}

// Whether the rung of charge c of the ladder of charge z at point i has been given to a cluster
// of charge `mark`: a point within the mass accuracy of its m/z carries that mark.
bool RungLabelledAs(const ChargeScan& s, int i, int z, int c, int mark) {
    const auto& x = s.x;
    const int n = s.n();
    const int a = RungPoint(s, i, z, c);
    if (a < 0)
        return false;
    const double tol = s.accuracyPpm / 1000000 * x[a];
    auto holds = [&](int j) { return s.marks[j] == mark; };
    for (int j = a; j < n && x[j] > x[a] - tol; ++j)
        if (holds(j))
            return true;
    for (int j = a - 1; j >= 0 && x[j] < x[a] + tol; --j)
        if (holds(j))
            return true;
    return false;
}

// Whether the state of charge c that the ladder of charge z at point i steps on has been given
// to a cluster of that charge.
bool StateLabelled(const ChargeScan& s, int i, int z, int c) {
    return RungLabelledAs(s, i, z, c, c);
}

// Whether the labelled states the ladder of `chosen` at point i steps on belong to the ladder of
// `other`: at least two of its rungs lie on states labelled at the charge the ladder of `other`
// gives them, and none on a state labelled at its own rung's charge. The ladder of a multiple
// steps on the states of its sub-multiple every second or third rung, and the rungs between
// them read the noise, whose tallest point within the mass accuracy lies about the threshold:
// over a long ladder the multiple gains more from the noise than the ln 2 the scores are
// compared within.
bool LadderOnStatesOf(const ChargeScan& s, int i, int chosen, int other) {
    const auto& x = s.x;
    const int n = s.n();
    int theirs = 0;
    for (int c = 1;; ++c) {
        if (c == chosen)
            continue;
        const double target = (chosen * x[i] + (c - chosen) * kChargeProtonMass) / c;
        if (!(target > x[n - 1]))
            break;
        if (RungLabelledAs(s, i, chosen, c, c))
            return false;
        if ((c * other) % chosen == 0 && RungLabelledAs(s, i, chosen, c, c * other / chosen))
            ++theirs;
    }
    return theirs >= 2;
}

// Whether a state stands at the rung of charge c of the ladder of charge z at point i: it has
// been labelled at that charge, or the tallest free point within the mass accuracy of its m/z
// is at least twice the threshold. The rungs of noise read about the threshold: the tallest of
// the points within the accuracy, more of them the longer the record, rises a little above it.
bool StateStands(const ChargeScan& s, int i, int z, int c, double T) {
    const int a = RungPoint(s, i, z, c);
    if (a < 0)
        return false;
    return StateLabelled(s, i, z, c) || get_max_height(s, a, 0) >= 2 * T;
}

// How many states stand next to point i on the ladder of charge z, one charge up and one down.
int NeighboursStanding(const ChargeScan& s, int i, int z, double T) {
    return StateStands(s, i, z, z - 1, T) + StateStands(s, i, z, z + 1, T);
}

// A multiple of a peak's charge can outscore it: its rungs between the charge's own read the
// noise, whose tallest point within the mass accuracy rises above the threshold on a long record
// (2^22 points and more) and each adds a little, the more of them the lower the display reaches.
// The largest whole fraction of the chosen charge is taken instead when states stand on both
// sides of the peak on its ladder, as they do around a state inside an envelope, and none beside
// it on the chosen charge's own.
int FractionWithStandingNeighbours(const ChargeScan& s, int i, int chosen, double T) {
    if (NeighboursStanding(s, i, chosen, T) > 0)
        return chosen;
    for (int k = 2; k <= chosen; ++k)
        if (chosen % k == 0 && NeighboursStanding(s, i, chosen / k, T) == 2 &&
            score_high_charge(s, i, chosen / k, T) > 0)
            return chosen / k;
    return chosen;
}

} // namespace

int LadderChargeAmongHarmonics(const ChargeScan& s, int i, int chosen, int count, double T) {
    if (chosen <= 0)
        return chosen;
    // Halves and thirds, doubles and triples: the ladders of charges farther apart share too
    // few rungs to score alike.
    struct Candidate {
        int z, labelled;
    };
    std::vector<Candidate> family;
    auto add = [&](int z) { family.push_back({z, StateLabelled(s, i, z, z - 1) + StateLabelled(s, i, z, z + 1)}); };
    for (int k : {3, 2})
        if (chosen % k == 0)
            add(chosen / k);
    add(chosen);
    for (int k : {2, 3})
        if (chosen <= count / k)
            add(k * chosen);
    // The next charge up or down when the peak's own isotope peaks stand at its spacing and not
    // at the chosen one's: at an end of an envelope the rungs of the state's own ladder lie on
    // states already given to clusters and read the threshold, while the ladder of a charge one
    // off steps on noise and scores more.
    const double ownSpacing = score_low_charge(s, i, chosen, T, 0);
    for (int c : {chosen - 1, chosen + 1})
        if (c >= 1 && c <= count && score_low_charge(s, i, c, T, 0) > ownSpacing + std::log(2.0))
            add(c);
    // Of the charges that score alike, the one with the most neighbouring states labelled at
    // their own charge (the higher on a tie): a peak inside an envelope has two such states, one
    // at an end one; the ladder of a multiple steps between the states, and the neighbours of a
    // sub-multiple's ladder are states labelled at other charges. The ladders are scored only
    // for the charges that would be taken before the chosen one.
    std::sort(family.begin(), family.end(), [](const Candidate& a, const Candidate& b) {
        return a.labelled != b.labelled ? a.labelled > b.labelled : a.z > b.z;
    });
    double floor = 0;
    bool scored = false;
    for (const Candidate& c : family) {
        if (c.labelled == 0)
            break;
        if (c.z == chosen)
            return chosen;
        if (!scored) {
            floor = score_high_charge(s, i, chosen, T) - std::log(2.0);
            scored = true;
        }
        if (score_high_charge(s, i, c.z, T) >= floor || LadderOnStatesOf(s, i, chosen, c.z))
            return c.z;
    }
    return FractionWithStandingNeighbours(s, i, chosen, T);
}
