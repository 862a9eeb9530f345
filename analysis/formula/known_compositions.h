// The isotopologue probabilities computed so far on this thread, by element (its abundance
// table) and composition. A probability does not depend on the cut-off, so one value serves
// every cut-off; the formula assignment asks for the same carbon and sulfur counts for peak
// after peak, with only the cut-off changing.
#pragma once

// A number for the abundance table of 1-4 isotopes, for the calls below; asking for more tables
// than are kept forgets every probability and table first.
int KnownAbundanceTable(int isotopes, const double* abundances);

// The remembered probability of counts = {N, n1 ... nk} under table `table` (from
// KnownAbundanceTable with the same isotopes), when there is one.
bool KnownProbability(int table, int isotopes, const int* counts, double& value);
// Remembers it; beyond 16,384 values every value is forgotten at once.
void RememberProbability(int table, int isotopes, const int* counts, double value);

// Forgets every remembered probability on this thread.
void ForgetKnownCompositions();
