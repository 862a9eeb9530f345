// A protein-identification search request in the generic peak-list format (the keys of the
// Mascot generic format): the search parameters of the Mascot panel followed by one ion block
// holding the peak list of the last peak search. Search profiles (".pfl") are the same files;
// loading one reads the parameters back and ignores its peaks.
#pragma once

#include "analysis/data/write_result.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kModificationCount = 40;
extern const std::array<const char*, kModificationCount> kMascotModifications;
// The item after the modifications in both lists: a search that needs no modification of that
// kind says so with it (and the request then holds no line for that kind).
inline constexpr const char* kNoModification = "none";
extern const std::array<const char*, 2> kToleranceUnits;  // "Da", "mmu"
extern const std::array<const char*, 11> kPeptideCharges; // "Mr", "1+", ... "8+"

struct MascotSearch {
    std::string name, email, title;
    double tolerance = 1.0;
    int toleranceUnit = 0; // index into kToleranceUnits
    std::array<bool, kModificationCount> fixedMods{};
    std::array<bool, kModificationCount> variableMods{};
    bool noFixedMods = false, noVariableMods = false; // "none" marked
    bool monoisotopic = true;                         // false: average masses
    int charge = 1;                                   // index into kPeptideCharges ("1+")
    double precursor = 0;                             // m/z
};

// One row of the peak list: m/z and scaled abundance.
struct SearchPeak {
    double mz = 0;
    double abundance = 0;
};

// The request text, each line ended by CR LF: COM, ITOL, ITOLU, one MODS per marked fixed and
// one IT_MODS per marked variable modification in list order, MASS, USERNAME, USEREMAIL, CHARGE
// and an empty line, then "BEGIN IONS", "TITLE=Peak 1", PEPMASS, "m/z abundance" per peak (m/z
// with four decimals, the abundance rounded to the nearest integer) and "END IONS".
std::string MascotSearchText(const MascotSearch& search, const std::vector<SearchPeak>& peaks);

// Writes the request beside `path` and renames it into place.
WriteResult WriteMascotSearchFile(const std::string& path, const MascotSearch& search,
                                  const std::vector<SearchPeak>& peaks);

// The fields a submission needs that are empty, as the "Missing Fields" message lists them;
// empty when nothing is missing.
std::string MissingSearchFields(const MascotSearch& search);

// The leading number of a value or a list label, as C's atof reads it but independent of the
// locale; 0 when there is none.
double LeadingNumber(std::string_view s);

// Applies a profile's lines to `search` (which the caller has reset): empty lines, lines
// starting with "[" and lines without "=" are skipped; labels that match no item change nothing.
void ApplyMascotProfile(std::string_view text, MascotSearch& search);
