/*
 * Checks how element counts become text: FormulaText writes a comma-separated field pair for each
 * element slot, and ClassText writes the compound-class label. Both take a symbol table that names
 * the user slots. BuildFormula fills both strings from a FormulaCandidate, and FormulaMarker picks
 * a row prefix from a code and a flag. The expected strings fix exact widths, so any change to
 * padding or separators shows up here.
 */
#include "analysis/formula/formula_text.h"

#include <gtest/gtest.h>

namespace {

// Entry i names user slot kUser1 + i, as the cases show: kUser1 prints as 13C, kUser2 as 34S and
// kUser1 + 2 as Na.
const std::array<std::string, 6> kSymbols{"13C", "34S", "Na", "??", "??", "??"};

// Starts from value-initialised counts, so every slot not listed stays zero; a slot listed twice
// keeps its last count.
ElementCounts Counts(std::initializer_list<std::pair<int, int>> slotCount) {
    ElementCounts c{};
    for (auto [slot, n] : slotCount) {
        c[static_cast<std::size_t>(slot)] = n;
    }
    return c;
}

} // namespace

// Each case is checked against both text functions, so a case fixes the formula fields and the
// class label together.
TEST(FormulaText, FieldsAndWidths) {
    struct Case {
        ElementCounts counts;
        const char* formula;
        const char* klass;
    };
    const Case cases[] = {
        {Counts({{kCarbon, 20}, {kHydrogen, 30}, {kNitrogen, 1}, {kOxygen, 2}}),
         "C,20,H,30,N,1,O,2,,,,,,,,,,,,,,,,,", "N1 O2 "},
        {Counts({{kCarbon, 24}, {kHydrogen, 17}, {kSulfur, 1}}), "C,24,H,17,,,,,S,1,,,,,,,,,,,,,,,", "S1 "},
        {Counts({{kCarbon, 30}, {kHydrogen, 50}}), "C,30,H,50,,,,,,,,,,,,,,,,,,,,,", "HC"},
        {Counts({{kCarbon, 5}, {kHydrogen, 1000}, {kOxygen, 1000}}), "C,5,H,1000,,,O,1000,,,,,,,,,,,,,,,,", "O1000 "},
        {Counts({{kCarbon, 12345}, {kHydrogen, 9}}), "C,12345H,9,,,,,,,,,,,,,,,,,,,,,", "HC"},
        // user elements keep 7 characters: the blank stays for "13C,1, "
        {Counts({{kCarbon, 29}, {kHydrogen, 40}, {kUser1, 1}}), "C,29,H,40,,,,,,,,,13C,1, ,,,,,,,,,,", "HC13C1 "},
        {Counts({{kCarbon, 19}, {kHydrogen, 24}, {kSulfur, 1}, {kUser1, 1}}), "C,19,H,24,,,,,S,1,,,13C,1, ,,,,,,,,,,",
         "S1 13C1 "},
        {Counts({{kCarbon, 19}, {kHydrogen, 24}, {kUser2, 12}}), "C,19,H,24,,,,,,,,,,,34S,12,,,,,,,,,", "HC34S12 "},
        {Counts({{kCarbon, 19}, {kHydrogen, 24}, {kUser1 + 2, 1}}), "C,19,H,24,,,,,,,,,,,,,Na,1, ,,,,,,", "Na1 "},
        {Counts({}), ",,,,,,,,,,,,,,,,,,,,,,,,", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormulaText(c.counts, kSymbols), c.formula);
        EXPECT_EQ(ClassText(c.counts, kSymbols), c.klass);
    }
}

// Carbon and hydrogen come from count (17 and 24, not 20 and 30) while nitrogen comes from best
// (1, not 5); klass starts as "stale" to show it is overwritten rather than appended to.
TEST(FormulaText, BuildFormulaTakesCarbonAndHydrogenFromCount) {
    FormulaCandidate f;
    f.C().best = 20;
    f.C().count = 17;
    f.H().best = 30;
    f.H().count = 24;
    f.hetero(kNitrogen).best = 1;
    f.hetero(kNitrogen).count = 5; // ignored: N comes from best
    std::string formula, klass = "stale";
    BuildFormula(formula, f, klass);
    EXPECT_EQ(formula, "C,17,H,24,N,1,,,,,,,,,,,,,,,,,,,");
    EXPECT_EQ(klass, "N1 ");
}

// Code 1 gives a bare comma whatever the flag; 100 adds "*", 200 adds "#" and 400 adds both; a
// false flag also puts a space after the comma.
TEST(FormulaText, MarkersByCodeAndArray) {
    EXPECT_EQ(FormulaMarker(1, true), ",");
    EXPECT_EQ(FormulaMarker(1, false), ",");
    EXPECT_EQ(FormulaMarker(100, true), "*,");
    EXPECT_EQ(FormulaMarker(100, false), "*, ");
    EXPECT_EQ(FormulaMarker(200, true), "#,");
    EXPECT_EQ(FormulaMarker(200, false), "#, ");
    EXPECT_EQ(FormulaMarker(400, true), "#*,");
    EXPECT_EQ(FormulaMarker(400, false), "#*, ");
}
