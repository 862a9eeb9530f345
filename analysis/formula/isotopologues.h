// Isotopologue counts per element: for n atoms of carbon, hydrogen or sulfur, the
// distributions of the atoms over the element's stable isotopes whose probability exceeds a
// cut-off, with their probabilities, nominal offsets and exact masses. The combination of
// several elements into one pattern is kept beside it.
#pragma once

#include <array>
#include <string>
#include <vector>

struct IsotopeNode {
    double mass = 0;      // u
    double abundance = 0; // fraction of 1
    int offset = 0;       // nominal offset from the lightest isotope
};

struct IsotopologueNode {
    double probability = 0;
    std::array<int, 5> atoms{}; // atoms of isotopes 1-5 in list order
    int offset = 0;
    double mass = 0;
};

struct IsotopeElementRecord {
    std::string name; // "Carbon", "Hydrogen", "Sulfur"
    int atoms = 0;
    int isotopes = 0;
    int records = 0;
    int highest_offset = 0;
    int kept = 0;
    std::vector<IsotopeNode> isotope_list;
    std::vector<IsotopologueNode> result_list;
};

using IsotopeArray = std::vector<IsotopeElementRecord>;

// Records for carbon, hydrogen and sulfur, each only when its atom count is at least 1, in
// that order. -1 (nothing built) when n is 0, else 0.
int BuildIsotopes(int n, int carbonAtoms, int hydrogenAtoms, int sulfurAtoms, IsotopeArray& array);
// Counts the isotopologues of every record above `cutoff` (strictly).
int CalculateIsotope(IsotopeArray& array, int n, double cutoff);
int KillIsoArray(IsotopeArray& array, int n);
// The composition probabilities computed so far are remembered per thread (they do not depend
// on the cut-off); this forgets them (for measuring the computation itself).
void ForgetCompositionProbabilities();

// Probability N!/(n1!...nk!) p1^n1...pk^nk of one isotopologue, kept in double range by
// interleaving the factors; -1 when it lies below cutoff / 10. counts = {N, n1 ... nk}.
double AbundanceCalc(int k1, const int* counts, const double* abundances, double cutoff);
int FindMax(IsotopeElementRecord& record, double cutoff);

// --- combining elements into a pattern ------------------------------------------------------
struct IsotopeCombination {
    std::vector<IsotopologueNode> parts; // one per element
    int offset = 0;
    double mass = 0;
    double probability = 0;
};

struct FinalIsotopePeak {
    int offset = 0;
    double probability = 0; // summed
    double mass = 0;        // probability-weighted mean
    int combinations = 0;
    double lowest_mass = 0, highest_mass = 0;
};

int MergeMultElements(const IsotopeArray& records, int n, std::vector<IsotopeCombination>& combinations,
                      int& count);
// Odometer over the result lists: writes every combination starting from `place`.
void RecurseFill(const IsotopeArray& records, int n, std::vector<int>& places,
                 std::vector<IsotopeCombination>& combinations);
std::vector<IsotopologueNode> FillEndList(const std::vector<IsotopologueNode>& chain);
// Resets the places at their limit from the last down; the first place still below its
// limit, 0 when all wrap.
int BackTrackPlaces(std::vector<int>& places, const std::vector<int>& limits);
void SortCombinations(IsotopeArray& records);
void SumResults(std::vector<IsotopeCombination>& combinations, int count, int n);
int CullResults(std::vector<IsotopeCombination>& combinations, int count, double cutoff);
void SortResults(std::vector<IsotopeCombination>& combinations, int count);
int LookupPosition(const std::vector<int>& values, int count, int key);
int CreateFinalList(const std::vector<IsotopeCombination>& combinations, int count,
                    std::vector<FinalIsotopePeak>& final);
int CalculateResults(std::vector<IsotopeCombination>& combinations, int& count, int n, double cutoff,
                     std::vector<FinalIsotopePeak>& final);

// The pattern of the first n records in one call: the same peaks, to the last digit, as
// MergeMultElements followed by CalculateResults, without building every combination as an
// object of its own. Returns the number of peaks.
int CalculatePattern(const IsotopeArray& records, int n, double cutoff, std::vector<FinalIsotopePeak>& final);

struct StickOutline {
    std::vector<double> x, y;
    double lowMz = 0, highMz = 0; // pattern range widened by 10 % each side
};
StickOutline PlotFinal(const std::vector<FinalIsotopePeak>& final, int count);
