// The Processed model of the petroleum tables: one row per Kendrick peak with its Kendrick
// values, atom counts and three abundance shares (its series run, its class, its class family:
// the parent class with the isotope classes that fold back into it), ordered so that the most
// abundant families come first.
#pragma once

#include "analysis/formula/formula_candidate.h"
#include "analysis/formula/kendrick_peak.h"

#include <array>
#include <string>
#include <vector>

struct ProcessedPeak {
    int32_t index = 0; // position in its Kendrick array
    double mz = 0;
    double abundance = 0;
    double rel_abundance = 0;
    double rp = 0;
    double kendrick_mass = 0;
    int32_t nominal_km = 0;
    int32_t odd = 0;
    int32_t z_star = 0;
    int32_t kmd = 0;
    int32_t series = -1;
    double dbe = 0;
    double dbe_sum = 0;   // share of the series run, on the run's first row only
    double group_sum = 0; // share of the class
    std::string class_text;
    ElementCounts counts{};
    double ppm_error = 0;
    double group_iso_sum = 0; // share of the class family
};

struct ClassSum {
    double abundance = 0;
    std::string name;
};

// The symbols that mark the isotope classes and that the class texts carry for the user
// elements: those of the formula settings the assignment ran with.
using UserSymbols = std::array<std::string, 6>;

// Odd entries, then even entries, in array order.
std::vector<ProcessedPeak> CopytoProcessed2(const KendrickArrays& arrays);

// The distinct class texts in order of first appearance; "No Hit" is not listed.
std::vector<std::string> GetElementList(const std::vector<ProcessedPeak>& rows);

// The class list with each class's summed abundance, and the total abundance of every row.
std::vector<ClassSum> AddUpProcessed(const std::vector<ProcessedPeak>& rows, double& total);

// Whether a class text holds one of the two isotope user elements (13C and 34S by default).
bool IsIsotopeClass(const std::string& classText, const UserSymbols& symbols);

// A candidate whose every range is the row's atom count.
FormulaCandidate FillinFormula2(const ProcessedPeak& row, const UserSymbols& symbols);

// The class text of the monoisotopic parent of an isotope class (without the leading ","): the
// first row of that class with its 13C folded into C and its 34S into S.
std::string DeisotopeGroupName2(const std::string& classText, const std::vector<ProcessedPeak>& rows,
                                const UserSymbols& symbols);

// Fills dbe_sum, group_sum and group_iso_sum as fractions of `total`.
void MergeSumstoProcessed(const std::vector<ClassSum>& classes, double total,
                          std::vector<ProcessedPeak>& rows, const UserSymbols& symbols);

// Family share descending, then class share descending, then DBE and m/z ascending.
bool ProcessedCompare(const ProcessedPeak& a, const ProcessedPeak& b);

// The whole model: rows, sums and order.
std::vector<ProcessedPeak> ProcessPetrolData2(const KendrickArrays& arrays, const UserSymbols& symbols);
