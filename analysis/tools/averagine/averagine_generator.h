// Builds the averagine lookup table that the isotope-cluster tools read: for each neutral mass
// (r + 1) x 500 Da, r = 0 .. 149, the isotope pattern of the averagine molecule of that mass
// (C 4.9384, H 7.7583, N 1.3577, O 1.4773, S 0.0417 per 111.1254 Da), as abundances of the
// nominal isotope peaks 0 .. 99 in percent of the most abundant one.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

struct AveragineComposition {
    int carbon = 0, hydrogen = 0, nitrogen = 0, oxygen = 0, sulfur = 0;
};

// The averagine composition scaled to `neutralMass`, each element rounded to the nearest atom.
AveragineComposition AveragineAtoms(double neutralMass);

// Abundances of the nominal isotope peaks 0 .. peaks - 1 (peak 0 the monoisotopic one) of a
// composition, as probabilities (fractions of 1). Each element's isotopologue probabilities
// come from the isotopologue calculator's multinomial (AbundanceCalc); the elements are
// combined by nominal offset.
std::vector<double> NominalIsotopePattern(const AveragineComposition& atoms, int peaks);

// One row of the table (r from 0) as its line without the line end.
std::string AveragineTableRow(int r);

// Writes the whole table in the layout the reader takes: per row the count of values, then
// the values in percent of the row's largest, one row per line.
void WriteAveragineTable(std::ostream& out);
