// The charge-ladder choice between a charge and its multiples and sub-multiples. The ladder of
// charge k·z at a peak steps on every rung of the ladder of z and on the states between them, so
// the two score alike whenever those in-between rungs add nothing: rungs of noise, whose free
// height hovers about the threshold, or rungs of states already given to clusters, whose height
// is the threshold itself. Which of the two it is, is told from the states next to the peak that
// were labelled already. Qt-free.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"

// The charge of point i among `chosen` (the ladder's best, 1 .. `count`), its halves and
// thirds, its doubles and triples up to `count`, and the charges one up and one down whose
// isotope spacing scores more than ln 2 above the chosen one's, whose ladder scores at least the
// best's less ln 2: the one with the most neighbouring states, one charge up and one down, already given to
// clusters of their own charge (the higher charge on a tie). Such a charge is taken whatever its
// score, too, when the labelled states the ladder of `chosen` steps on are all labelled at the
// charges its ladder gives them. Otherwise, when no state stands beside point i on the ladder of
// `chosen` (labelled at its charge, or at least twice T high within the mass accuracy) and states
// stand on both sides on the ladder of a whole fraction of it, the largest such fraction scoring
// above 0; else `chosen`, also when `chosen` is not above 0.
int LadderChargeAmongHarmonics(const ChargeScan& s, int i, int chosen, int count, double T);
