/*
 * Checks the four petroleum tables built from the fixture's processed rows: the per-peak table,
 * the class table, the DBE table and the carbon table. Cells are variants, so each check names the
 * kind it expects as well as the value, and styles, row heights and divider rows are checked
 * beside the values. Shares divide by the fixture's total abundance, 356.
 */
#include "analysis/petro/petro_tables.h"

#include "analysis/formula/kendrick_mass.h"
#include "petro_fixture.h"

#include <gtest/gtest.h>

namespace {

using petro_fixture::kTotal;

// 13C and 34S are the isotope symbols that let ,N1 13C1 and ,S1 34S1 fold into their parent
// families.
std::vector<ProcessedPeak> Rows() {
    return ProcessPetrolData2(petro_fixture::Arrays(), UserSymbols{"13C", "34S", "", "", "", ""});
}

// Throws rather than failing inside std::get, so a cell of another kind reports its column.
template <typename T> T Cell(const PetroRow& row, int column) {
    const T* value = std::get_if<T>(&row.at(column));
    if (!value)
        throw std::runtime_error("cell " + std::to_string(column) + " holds another kind");
    return *value;
}

bool Empty(const PetroRow& row, int column) {
    return std::holds_alternative<std::monostate>(row.at(column));
}

TEST(PetroTables, ProcessedColumnsMatchTheirHeadings) {
    const PetroTable t = ProcessedTable(Rows());
    ASSERT_EQ(t.columns, 29);
    ASSERT_EQ(t.rows.size(), 11u);
    const PetroRow& first = t.rows[0]; // m/z 300.1, odd series 0
    EXPECT_EQ(Cell<int>(first, 1), 0);
    EXPECT_DOUBLE_EQ(Cell<double>(first, 2), 300.1);
    EXPECT_DOUBLE_EQ(Cell<double>(first, 3), 100);
    EXPECT_DOUBLE_EQ(Cell<double>(first, 4), 50);
    EXPECT_DOUBLE_EQ(Cell<double>(first, 6), KendrickMass(300.1));
    EXPECT_EQ(Cell<int>(first, 7), NominalKendrickMass(300.1)) << "\"Nom Kendrick\" holds the nominal mass";
    EXPECT_EQ(Cell<int>(first, 8), 1);
    EXPECT_EQ(Cell<int>(first, 9), -1) << "\"Nom Z\" holds Z*";
    EXPECT_EQ(Cell<std::string>(first, 15), ",N1 ");
    EXPECT_EQ(Cell<int>(first, 16), 20);
    EXPECT_EQ(Cell<int>(first, 18), 1);
    // Column 29 is the family share: ,N1 has 180 and its 13C1 class 26, giving 206.
    EXPECT_DOUBLE_EQ(Cell<double>(first, 29), 206 / kTotal);
    // Only series-first rows carry a DBE sum, in black bold.
    EXPECT_TRUE(first.look(13).black && first.look(13).bold);
    EXPECT_FALSE(t.rows[1].look(13).bold);
    // Rows that start another series or array are set apart.
    EXPECT_EQ(t.rows[0].height, 0);
    EXPECT_EQ(t.rows[1].height, 0);
    // Row 2 is m/z 310.0 of series 3, after the two series-0 rows, so it starts another series.
    EXPECT_EQ(t.rows[2].height, 45);
}

TEST(PetroTables, ClassTableOneRowPerFamilyWithDividers) {
    const PetroTable t = ProcessClassData(Rows());
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(Cell<std::string>(t.rows[0], 1), ",N1 ");
    // 180 is the three ,N1 peaks, 100 + 50 + 30; the 13C1 class is not in the class share.
    EXPECT_DOUBLE_EQ(Cell<double>(t.rows[0], 2), 180 / kTotal);
    EXPECT_TRUE(t.rows[1].divider);
    EXPECT_EQ(t.rows[1].background, 0xC0C0C0);
    EXPECT_EQ(t.rows[1].height, 25);
    // The ,S2 family, 60 plus the 34S class's 30, ranks second at 90; ,HC follows with 40.
    EXPECT_EQ(Cell<std::string>(t.rows[2], 1), ",S2 ");
    EXPECT_TRUE(t.rows[3].divider);
    EXPECT_EQ(Cell<std::string>(t.rows[4], 1), ",HC");
    // "," (no formula) is left out; the empty class gets no divider; "No Hit" shares the
    // empty class's value and adds nothing.
    EXPECT_EQ(Cell<std::string>(t.rows[5], 1), "");
}

TEST(PetroTables, DbeTableSeriesRowsAndIsotopeGroups) {
    const PetroTable t = ProcessDBENumData(Rows());
    ASSERT_EQ(t.columns, 14);
    // Seven rows: ,N1 at DBE 6 and 7, ,S2, ,HC and the empty class, with dividers after ,N1 and
    // ,S2.
    ASSERT_EQ(t.rows.size(), 7u);
    const PetroRow& n1 = t.rows[0];
    EXPECT_DOUBLE_EQ(Cell<double>(n1, 1), 6);
    // Series 0 of the odd array holds 300.1 and 314.1: 100 + 50 = 150.
    EXPECT_DOUBLE_EQ(Cell<double>(n1, 2), 150 / kTotal);
    EXPECT_DOUBLE_EQ(Cell<double>(n1, 3), 180 / kTotal);
    EXPECT_EQ(Cell<std::string>(n1, 4), ",N1 ");
    EXPECT_DOUBLE_EQ(Cell<double>(n1, 14), 206 / kTotal);
    EXPECT_TRUE(n1.look(3).black && n1.look(14).black);
    // The isotope group's abundance and class sit on the family's first row; the isotope class
    // gets no "Abun - DBE" at the DBE of that row.
    EXPECT_DOUBLE_EQ(Cell<double>(n1, 6), 26 / kTotal);
    EXPECT_EQ(Cell<std::string>(n1, 7), ",N1 13C1 ");
    EXPECT_TRUE(Empty(n1, 5));
    // The second series of N1 (DBE 7) with its isotope's share beside it.
    const PetroRow& dbe7 = t.rows[1];
    EXPECT_DOUBLE_EQ(Cell<double>(dbe7, 1), 7);
    EXPECT_DOUBLE_EQ(Cell<double>(dbe7, 2), 30 / kTotal);
    EXPECT_DOUBLE_EQ(Cell<double>(dbe7, 5), 6 / kTotal);
    EXPECT_TRUE(Empty(dbe7, 4));
    EXPECT_TRUE(t.rows[2].divider);
    EXPECT_EQ(Cell<std::string>(t.rows[3], 4), ",S2 ");
    EXPECT_EQ(Cell<std::string>(t.rows[3], 7), ",S1 34S1 ");
    EXPECT_TRUE(t.rows[4].divider);
    EXPECT_EQ(Cell<std::string>(t.rows[5], 4), ",HC");
    EXPECT_EQ(Cell<std::string>(t.rows[6], 4), "") << "the \",\" family adds no row; the empty class does";
    EXPECT_TRUE(ProcessDBENumData({}).rows.empty());
}

TEST(PetroTables, CarbonTableHoldsRowsWithoutIsotopes) {
    const PetroTable t = ProcessCarbonNumData(ProcessedTable(Rows()));
    ASSERT_EQ(t.columns, 20);
    std::vector<double> mz;
    for (const PetroRow& r : t.rows)
        mz.push_back(Cell<double>(r, 2));
    // The 13C and 34S rows at 301.1, 311.0 and 400.0 are dropped; the rest keep the processed
    // order.
    EXPECT_EQ(mz, (std::vector<double>{300.1, 314.1, 310.0, 430.0, 302.2, 305.0, 410.0, 420.0}));
    // The fixture sets the relative abundance to half the abundance, 100 / 2.
    EXPECT_DOUBLE_EQ(Cell<double>(t.rows[0], 3), 50) << "\"Abundance\" shows the relative abundance";
    EXPECT_EQ(Cell<std::string>(t.rows[0], 7), ",N1 ");
    EXPECT_TRUE(Empty(t.rows[0], 8));
    EXPECT_EQ(Cell<int>(t.rows[0], 9), 20);
    EXPECT_EQ(Cell<int>(t.rows[3], 13), 2) << "S of S2";
}

} // namespace

namespace {

TEST(PetroTables, DbeTableHasRoomForThreeIsotopeGroups) {
    // S2 with four isotope classes that all fold back into it.
    using petro_fixture::Peak;
    // Every peak has DBE 5 and only the first is of class ,S2, so the table has a single row.
    KendrickArrays a;
    a.even = {Peak(0, 400, 100, ",S2 ", 5, {25, 40, 0, 0, 2}),
              Peak(1, 401, 40, ",S2 13C1 ", 5, {24, 40, 0, 0, 2, 0, 1}),
              Peak(2, 402, 30, ",S1 34S1 ", 5, {25, 40, 0, 0, 1, 0, 0, 1}),
              Peak(3, 403, 20, ",S2 13C2 ", 5, {23, 40, 0, 0, 2, 0, 2}),
              Peak(4, 404, 10, ",S1 13C1 34S1 ", 5, {24, 40, 0, 0, 1, 0, 1, 1})};
    const PetroTable t = ProcessDBENumData(ProcessPetrolData2(a, UserSymbols{"13C", "34S", "", "", "", ""}));
    ASSERT_EQ(t.rows.size(), 1u);
    const PetroRow& s2 = t.rows[0];
    // Group classes sit three columns apart, at 7, 10 and 13; with 14 columns the fourth isotope
    // class has no place.
    EXPECT_EQ(Cell<std::string>(s2, 7), ",S2 13C1 ");
    EXPECT_EQ(Cell<std::string>(s2, 10), ",S1 34S1 ");
    EXPECT_EQ(Cell<std::string>(s2, 13), ",S2 13C2 ");
    // All five peaks fold into ,S2, so the family share is 200 / 200.
    EXPECT_DOUBLE_EQ(Cell<double>(s2, 14), 1.0) << "a fourth group leaves the family total alone";
}

} // namespace
