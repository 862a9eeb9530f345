// The class steps of an unattended job, on the texts of the Kendrick list and of the single
// calculator's candidate list: the most abundant homologous series, and whether a candidate
// formula belongs to one of the allowed heteroatom classes.
#pragma once

#include <string>
#include <vector>

// The allowed classes of the recalibration series in the order they are tested: HC, S1, S2,
// S1O1, N1, N1O2, O1 to O16, N4V1O4, N4NI1. Each pattern is the class as a candidate row writes
// it ("S1 O1 ", "N4O4V1 ", "HC" ...); the escape character that ends the class follows it.
inline constexpr int kAllowedClassCount = 24;
const std::string& AllowedClassPattern(int k);

// The first row of the series whose rows' abundances sum highest; consecutive rows of one
// series number form a run, separator rows (empty or "*") are skipped, the running series
// number starts at 0 and the first run of an equal sum wins. -1 when the list holds no entry.
int MostAbundantSeriesRow(const std::vector<std::string>& labels);

// The class text of a candidate row: what follows the escape "\033p80l" up to and including
// the next escape character; empty when the row has no class column.
std::string CandidateClassText(const std::string& label);

struct ClassMatch {
    int count = 0;         // candidate rows of an allowed class
    int lastRow = -1;      // the last such row
    std::string classText; // its class, with the escape character that ends it
};
// Counts the candidate rows whose class is one of the allowed ones (`allowed[k]` for pattern
// k); a row counts once, for the first allowed class that its class text starts with.
ClassMatch MatchAllowedClasses(const std::vector<std::string>& candidates, const std::vector<bool>& allowed);
// True when a candidate row's class text starts with `classText`.
bool HasCandidateOfClass(const std::vector<std::string>& candidates, const std::string& classText);
