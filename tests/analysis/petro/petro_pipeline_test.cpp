// From a peak list to the petroleum tables, the error-plot points and the Ink Blot map: the
// Kendrick step and the batch assignment on petroleum-like ladders, then the tables in the
// layouts of the PETRO pages.
#include "analysis/formula/batch_passes.h"
#include "analysis/petro/error_plots.h"
#include "analysis/petro/ink_blot.h"
#include "analysis/petro/petro_tables.h"

#include "../formula/petroleum_ladders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace petroleum_ladders;

TEST(PetroPipeline, PeakListToTablesPlotsAndMap) {
    Fixture f;
    f.Ladder(25, 10, 0, 0, 0, 6, 1000, 2000, true); // HC
    f.Ladder(20, 10, 1, 0, 1, 6, 800, 1600, true);  // N1 S1 with 13C and 34S partners
    f.Ladder(22, 12, 1, 0, 0, 5, 600, 1200, true);  // N1
    f.Ladder(18, 4, 0, 2, 0, 5, 400, 800, false);   // O2
    FormulaWorkspace ws = Kendrick(f);
    ASSERT_EQ(calcform3(ws, Molecal()).status, 0);

    const UserSymbols symbols{"13C", "34S", "", "", "", ""};
    const std::vector<ProcessedPeak> rows = ProcessPetrolData2(ws.arrays, symbols);
    ASSERT_EQ(rows.size(), f.peaks.size());

    // Every isotope class that has its parent in the list shares the parent's family value.
    std::map<std::string, double> family;
    for (const ProcessedPeak& r : rows)
        family[r.class_text] = r.group_iso_sum;
    const std::pair<const char*, const char*> folds[] = {
        {",HC13C2 ", ",HC"},      {",N1 13C1 ", ",N1 "},       {",N1 13C2 ", ",N1 "},
        {",N1 34S1 ", ",N1 S1 "}, {",N1 S1 13C1 ", ",N1 S1 "}, {",N1 S1 13C2 ", ",N1 S1 "}};
    for (auto [isotope, parent] : folds) {
        ASSERT_TRUE(family.count(isotope)) << isotope;
        EXPECT_EQ(family[isotope], family[parent]) << isotope;
    }
    EXPECT_NE(family[",N1 "], family[",N1 S1 "]);
    EXPECT_NE(family[",O2 "], family[",HC"]);

    // Families follow one another by decreasing share; each family's rows stay together.
    std::set<double> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].group_iso_sum != rows[i - 1].group_iso_sum) {
            EXPECT_LT(rows[i].group_iso_sum, rows[i - 1].group_iso_sum);
            EXPECT_FALSE(seen.count(rows[i].group_iso_sum)) << "a family split in two";
        }
        seen.insert(rows[i].group_iso_sum);
    }

    const PetroTable processed = ProcessedTable(rows);
    const PetroTable classes = ProcessClassData(rows);
    const PetroTable dbe = ProcessDBENumData(rows);
    const PetroTable carbon = ProcessCarbonNumData(processed);
    EXPECT_EQ(processed.columns, 29);
    EXPECT_EQ(classes.columns, 2);
    EXPECT_EQ(dbe.columns, 14);
    EXPECT_EQ(carbon.columns, 20);
    EXPECT_EQ(processed.rows.size(), rows.size());
    EXPECT_EQ(std::get<std::string>(classes.rows[0].at(1)), rows[0].class_text) << "the largest family first";

    // The series shares over all rows add up to the whole.
    double seriesTotal = 0;
    for (const ProcessedPeak& r : rows)
        seriesTotal += r.dbe_sum;
    EXPECT_NEAR(seriesTotal, 1.0, 1e-12);

    // One DBE row per series of each family's first class.
    int familyRows = 0;
    for (const PetroRow& r : dbe.rows)
        familyRows += !r.divider && std::holds_alternative<std::string>(r.at(4)) ? 1 : 0;
    int classRows = 0;
    for (const PetroRow& r : classes.rows)
        classRows += r.divider ? 0 : 1;
    EXPECT_EQ(familyRows, classRows);

    // The C distribution holds no isotope rows.
    for (const PetroRow& r : carbon.rows) {
        EXPECT_EQ(std::get<int>(r.at(15)), 0);
        EXPECT_EQ(std::get<int>(r.at(16)), 0);
    }

    const ErrorPoints points = CollectErrorPoints(ws.arrays, ErrorPlotKind::Mass);
    int withFormula = 0;
    for (const auto* a : {&ws.arrays.odd, &ws.arrays.even})
        for (const KendrickPeak& p : *a)
            withFormula += p.hits != 0 ? 1 : 0;
    EXPECT_EQ(static_cast<int>(points.x.size()), withFormula);
    for (double e : points.y)
        EXPECT_LT(std::abs(e), 1.0);

    std::vector<InkBlotRow> map;
    for (const PetroRow& r : carbon.rows)
        map.push_back({std::get<double>(r.at(3)), std::get<double>(r.at(4)), std::get<std::string>(r.at(7)),
                       std::get<int>(r.at(9))});
    const InkBlotMap first = BuildInkBlotMap(FirstClassRows(map), 100);
    EXPECT_GT(first.largest, 0);
    EXPECT_EQ(first.outside, 0);
    double drawn = 0;
    for (double v : first.grid)
        drawn += v;
    double expected = 0;
    for (const InkBlotRow& r : FirstClassRows(map))
        expected += r.carbon > 0 ? r.abundance : 0;
    EXPECT_DOUBLE_EQ(drawn, expected);
}

} // namespace
