// Poorly Resolved Isotopic Peaks scores the charges 1 .. (Upper Mass Limit / m/z + 1) on the
// ladder of neighbouring charge states. A protein heavier than the limit has no charge in that
// range: its states are labelled at a half, a third or a seventh of their charge, whose ladders
// step on every second, third or seventh of its states. This tells such a label.
#pragma once

#include "analysis/tools/plotwindow/charge_determination.h"

#include <string>

// The charge above the candidates (a multiple c of `z` from 2 to 8 times, beyond `count`) whose
// states at c - 1 and c + 1, which the ladder of `z` steps over, both stand above `level` (the
// noise mean and three deviations) and three tenths of point i's height at point i's mass for
// c; 0 for none.
int ChargeAboveMassLimit(const ChargeScan& s, int i, int z, int count, double level);

// What a run of `allLabels` labels says of the `labels` whose ladders read above the Upper Mass
// Limit: how many, the heaviest mass read and how to raise the limit. Empty where fewer than two
// or fewer than a quarter of the labels read so (a stray weak state's ladder is no protein).
std::string UpperMassLimitNote(int labels, int allLabels, double heaviestKDa, double limitKDa);
