/*
 * Builds one small Kendrick result with KendrickCalculate and checks the views made from it: the
 * row layout of the list (entries, blank separators, an asterisk row), the text of each list
 * label, the table's cells, heights and divider, and how display_formula and display_error then
 * edit those rows. Fixture feeds every test, and the views are always built from its arrays, so
 * the expected indices and counts depend on how the calculation splits these peaks.
 */
#include "analysis/formula/kendrick_step.h"
#include "analysis/formula/kendrick_views.h"

#include <gtest/gtest.h>

namespace {

constexpr double kCh2Mass = 14.015650064;

// Odd array: two series (300.2 ladder and 301.21 single); even array: one ladder.
KendrickArrays Fixture() {
    std::vector<KendrickPeakInput> peaks;
    for (int k = 0; k < 2; ++k) {
        // Each step of k adds one CH2 mass and lowers the height by one, so both members of a pair
        // differ only by the Kendrick step.
        peaks.push_back({300.2 + k * kCh2Mass, 0, 500.0 - k, 40, 0.001});
        peaks.push_back({301.2 + k * kCh2Mass, 0, 300.0 - k, 40, 0.001});
    }
    // A lone peak, a twentieth of a second from the 300.2 ladder, kept apart from both ladders.
    peaks.push_back({300.25, 0, 50, 40, 0.001});
    KendrickArrays a;
    KendrickParameters params;
    params.spectrumMax = 1000;
    KendrickCalculate(peaks, params, a);
    return a;
}

// Reduces rows to their kinds so a whole layout can be compared in one assertion.
std::vector<KendrickListRow::Kind> Kinds(const std::vector<KendrickListRow>& rows) {
    std::vector<KendrickListRow::Kind> k;
    for (const auto& r : rows) {
        k.push_back(r.kind);
    }
    return k;
}

using K = KendrickListRow::Kind;

} // namespace

TEST(KendrickList, RowsSeparatorsAndLabels) {
    const KendrickArrays a = Fixture();
    ASSERT_EQ(a.odd.size(), 3u);
    ASSERT_EQ(a.even.size(), 2u);
    const auto rows = KendrickListRows(a, 4);
    // The three odd entries come first, split by a blank between their two series; an asterisk row
    // and a blank then separate them from the two even entries.
    EXPECT_EQ(Kinds(rows), (std::vector<K>{K::Entry, K::Entry, K::Blank, K::Entry, K::Asterisks, K::Blank,
                                           K::Entry, K::Entry}));
    // Each field of the label is introduced by an escape sequence carrying its column number.
    EXPECT_EQ(rows[0].label, "\033p18c1\033p80c300.2000\033p145c50.0000\033p220c299.8648\033p280c300\033p325c1"
                             "\033p370c-8\033p422c135\033p465c0");
    EXPECT_EQ(rows[0].value, a.odd[0].peak_index);
    EXPECT_EQ(rows[2].value, a.odd[1].peak_index); // blank: the entry above it
    EXPECT_EQ(rows[4].label, std::string(107, '*'));
    EXPECT_EQ(rows[4].value, 0);
    EXPECT_EQ(rows[5].value, a.odd[2].peak_index);
    EXPECT_NE(rows[6].label.find("\033p18c1\033p"), std::string::npos); // even rows restart at 1
    // The field at column 325 reads 1 on the odd entry above and 0 here on an even entry.
    EXPECT_NE(rows[6].label.find("\033p325c0"), std::string::npos);
}

// The asterisk row appears only when there are odd entries, and with no even entries it still
// closes the list.
TEST(KendrickList, AsteriskRowOnlyWithOddEntries) {
    KendrickArrays onlyEven = Fixture();
    onlyEven.odd.clear();
    EXPECT_EQ(Kinds(KendrickListRows(onlyEven, 4)), (std::vector<K>{K::Entry, K::Entry}));
    KendrickArrays onlyOdd = Fixture();
    onlyOdd.even.clear();
    const auto rows = KendrickListRows(onlyOdd, 2);
    EXPECT_EQ(rows.back().kind, K::Asterisks);
}

// Six rows: three odd, one divider, two even.
TEST(KendrickTable, CellsDividerAndSeriesHeights) {
    const KendrickArrays a = Fixture();
    const auto rows = KendrickTableRows(a);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2].height, 55); // new odd series
    EXPECT_TRUE(rows[3].divider);
    EXPECT_EQ(rows[3].height, 25);
    EXPECT_EQ(std::get<int>(rows[4].cells[0].value), 1);
    EXPECT_EQ(std::get<int>(rows[0].cells[5].value), 300);
    EXPECT_EQ(std::get<int>(rows[0].cells[6].value), 1);
    // The table shows peak indices one-based.
    EXPECT_EQ(std::get<int>(rows[0].cells[13].value), a.odd[0].peak_index + 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(rows[0].cells[12].value));
    EXPECT_STREQ(kKendrickTableHeadings[5], "Nom Kendrick");
    EXPECT_STREQ(kKendrickTableHeadings[7], "Nom Z");
}

TEST(KendrickViews, FormulaOnTheFirstRowOfEachSeriesWithoutOddEntries) {
    // Rows are found by entry, so an even-only list gets its formulas on its own rows.
    KendrickArrays a = Fixture();
    a.odd.clear();
    for (KendrickPeak& p : a.even) {
        p.formula = ",C,20,";
        p.hits = 1;
        p.ppm_error = 0.3;
    }
    a.even[1].ppm_error = -2.5;
    auto list = KendrickListRows(a, 4);
    auto table = KendrickTableRows(a);
    display_formula(list, table, a);
    // The first row of the series gets 555 as its value and the formula in a field at column 500.
    EXPECT_EQ(list[0].value, 555);
    EXPECT_NE(list[0].label.find("\033p500l,C,20,"), std::string::npos);
    EXPECT_EQ(list[1].value, a.even[1].peak_index); // same series, not the first row
    display_formula(list, table, a);
    EXPECT_EQ(list[0].label.find("\033p500l"), list[0].label.rfind("\033p500l")); // replaced, not added
    // With a limit of 1.0 ppm, 0.3 stays plain while -2.5 is marked.
    display_error(table, a, 1.0);
    EXPECT_EQ(table[0].cells[15].style, CellStyle::Plain);
    EXPECT_EQ(table[1].cells[15].style, CellStyle::DarkRedBold);
    EXPECT_EQ(table[1].cells[12].style, CellStyle::Plain); // one CH2 apart: no gap
}
