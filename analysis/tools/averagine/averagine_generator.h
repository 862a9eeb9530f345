// Builds the averagine lookup table that the isotope-cluster tools read: for each neutral mass
// (r + 1) x 500 Da, r = 0 .. 149, the isotope pattern of the averagine molecule of that mass
// (C 4.9384, H 7.7583, N 1.3577, O 1.4773, S 0.0417 per 111.1254 Da), as abundances of the
// nominal isotope peaks 0 .. 99 in percent of the most abundant one, with the elements at the
// IUPAC representative isotopic abundances (13C 1.07 %, 2H 0.0115 %, 15N 0.364 %, 17O 0.038 %,
// 18O 0.205 %, 33S 0.75 %, 34S 4.25 %, 36S 0.01 %).
//
// To remake the shipped table after a change here:
//   cmake --build <build dir> --target vantorix-make-averagine
//   <build dir>/analysis/vantorix-make-averagine analysis/data-files/averagine_lookup2.txt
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
// composition, as probabilities (fractions of 1), at the abundances above. Each element's
// isotopologue probabilities come from the isotopologue calculator's multinomial
// (AbundanceCalc); the elements are combined by nominal offset.
std::vector<double> NominalIsotopePattern(const AveragineComposition& atoms, int peaks);

// One row of the table (r from 0) as its line without the line end.
std::string AveragineTableRow(int r);

// Writes the whole table in the layout the reader takes: per row the count of values, then
// the values in percent of the row's largest, one row per line.
void WriteAveragineTable(std::ostream& out);
