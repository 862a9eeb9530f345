// The Halvorn class filter: whether a heteroatom class is plausible for a petroleum sample,
// given per-element limits that start from a reference class and grow by one atom at a time as
// classes just above them pass, element maxima, and the two porphyrin switches.
#pragma once

#include <string>

// Element counts of a class text such as "N4V1O4", "N1 O2 " or "Ni1 N4": each element symbol
// (an upper-case letter with an optional lower-case one) is read whole with the number after
// it, so "Ni1 N4" holds one Ni and four N atoms. An element written after a mass number (the
// "34S" of "S1 34S1 " or "HC34S1 ") is an isotope label, not that element. The first occurrence of an
// element counts; an element that does not occur counts 0.
// Returns 0, or -4, -6, -8, -10 when an O, S, V or Ni symbol carries no number (counting stops
// there; an N without a number is skipped).
int ParseClass(const std::string& text, int* n, int* o, int* s, int* v, int* ni);

// The element limits and switches of the remote panel's "Elemental Constraints".
struct HalvornControls {
    int nMin = 0, nMax = 2, oMin = 0, oMax = 6, sMin = 0, sMax = 2;
    bool vanadium = false, nickel = false; // "Allow N4V104", "Allow N4Ni"
};

// The current limit of each element. An element whose maximum is 0 or less has no limit.
struct HalvornFilterLimits {
    int n = 0, o = 0, s = 0;
};

// The limits for a reference class: per element the larger of its minimum and its count in the
// class, but not above its maximum. With no reference class, the minimums.
HalvornFilterLimits HalvornLimitsFor(const HalvornControls& controls, const std::string* referenceClass);

// 1 when the class passes (always for "HC"), -8 for no class text, else the failing rule:
// -2, -3, -4 N, O or S count below its minimum, above its maximum, or more than one atom above
// its current limit (one element per class may exceed its limit by one atom); -5, -6 more V or
// Ni atoms than allowed; -10, -11, -12 vanadium porphyrin with more than one V, an N count
// outside 4 ... limit + 4, an O count outside 4 ... limit + 4; -14, -15 nickel porphyrin with
// more than one Ni, an N count outside 4 ... limit + 4; -16, -17 V or Ni while its porphyrin
// switch is off. A class that passes by using its one atom of slack raises that element's limit
// by one.
int UseHalvornFilter(const std::string* classText, const HalvornControls& controls,
                     HalvornFilterLimits& limits);
