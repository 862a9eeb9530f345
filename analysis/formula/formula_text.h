// The formula text and the heteroatom class text of an assigned formula, and the marker that
// tells how the formula was assigned.
#pragma once

#include "analysis/formula/formula_candidate.h"

#include <string>

// Assignment codes: 1 unique hit, 100 several hits, 200 isotope unique, 400 isotope several.
std::string FormulaMarker(int code, bool oddArray);

// Formula text ("C,20,H,30,N,1,O,2," then ",," for each absent element) and class text
// ("N1 O2 ", "HC", "HC13C1 "). C and H come from their `count` fields, the others from `best`.
void BuildFormula(std::string& formulaOut, const FormulaCandidate& candidate, std::string& classOut);

// The same texts for plain counts, with the user symbols given.
std::string FormulaText(const ElementCounts& counts, const std::array<std::string, 6>& userSymbols);
std::string ClassText(const ElementCounts& counts, const std::array<std::string, 6>& userSymbols);
