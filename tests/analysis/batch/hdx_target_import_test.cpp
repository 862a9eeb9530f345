#include "analysis/batch/hdx_target_import.h"
#include "support/hdx_targets_workbook.h"
#include "support/python_script.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

using namespace testsupport;
using workbook::Cell;

namespace {

const workbook::ReadBudget kBudget = HdxTargetListBudget(0);

void number(workbook::Sheet& s, const char* ref, double v) {
    std::size_t row = 0;
    int col = 0;
    ASSERT_TRUE(workbook::ParseCellReference(ref, row, col));
    Cell& c = s.put(row, col);
    c.kind = Cell::Kind::Number;
    c.number = v;
}

void text(workbook::Sheet& s, const char* ref, const char* t) {
    std::size_t row = 0;
    int col = 0;
    ASSERT_TRUE(workbook::ParseCellReference(ref, row, col));
    Cell& c = s.put(row, col);
    c.kind = Cell::Kind::Text;
    c.setText(t);
}

TEST(HdxTargetImport, ReadsRowsFromThreeWhileMzHasValues) {
    workbook::Sheet s;
    s.name = "Sheet1";
    text(s, "L1", "Min m/z"); // headings above row 3 are not read
    for (int r = 3; r <= 5; ++r) {
        const std::string row = std::to_string(r);
        number(s, ("L" + row).c_str(), 400.12345 + r);
        text(s, ("M" + row).c_str(), (std::to_string(410 + r) + ".5").c_str()); // number stored as text
        number(s, ("N" + row).c_str(), 0.25 * r);
        number(s, ("O" + row).c_str(), r == 4 ? 2.7 : r);
        if (r != 5)
            text(s, ("G" + row).c_str(), "PEPTIDE");
    }
    number(s, "L7", 999); // after the empty row 6: not read
    number(s, "M7", 999);
    const HdxImport imp = ReadHdxTargetRows(s, kBudget);
    ASSERT_EQ(imp.status, 0) << imp.message;
    EXPECT_EQ(imp.message, "3 rows were read from the worksheet \"Sheet1\" (rows 3 to 5): 3 targets.");
    ASSERT_EQ(imp.rows.size(), 3u);
    EXPECT_EQ(imp.rows[0].minMzText, "403.123"); // three decimals on the way in
    EXPECT_DOUBLE_EQ(imp.rows[0].minMz, 403.123);
    EXPECT_DOUBLE_EQ(imp.rows[0].maxMz, 413.5);
    EXPECT_EQ(imp.rows[0].errorText, "0.750000");
    EXPECT_EQ(imp.rows[1].charge, 2); // 2.7 -> 2
    EXPECT_EQ(imp.rows[1].chargeText, "2");
    EXPECT_EQ(imp.rows[1].label(), "PEPTIDE");
    EXPECT_EQ(imp.rows[2].label(), " ");

    const HdxTarget t = HdxTargetFromRow(imp.rows[1].minMz, imp.rows[1].maxMz, imp.rows[1].charge,
                                         imp.rows[1].error, imp.rows[1].label());
    EXPECT_EQ(t.minCharge, 2);
    EXPECT_EQ(t.maxCharge, 2);
    EXPECT_FALSE(t.nTerm.has_value()); // the worksheet holds no terminal counts
    EXPECT_FALSE(t.cTerm.has_value());
    EXPECT_EQ(t.label, "PEPTIDE");
}

// Every row down to the first without m/z values is a target: a long list is neither cut at a
// fixed count nor at row 10 of the cell ranges.
TEST(HdxTargetImport, ReadsEveryRowDownToTheFirstWithoutMz) {
    workbook::Sheet s;
    constexpr int kRows = 2500;
    for (int r = 3; r < 3 + kRows; ++r) {
        const std::string row = std::to_string(r);
        number(s, ("L" + row).c_str(), r);
        number(s, ("M" + row).c_str(), r + 1);
        number(s, ("N" + row).c_str(), 1);
        number(s, ("O" + row).c_str(), 1);
    }
    number(s, ("M" + std::to_string(3 + kRows + 1)).c_str(), 5); // below the first row without m/z
    const HdxImport imp = ReadHdxTargetRows(s, kBudget);
    EXPECT_EQ(imp.status, 0);
    EXPECT_NE(imp.message.find("2500 rows were read"), std::string::npos) << imp.message;
    ASSERT_EQ(imp.rows.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(imp.rows.back().minMz, 3 + kRows - 1);
}

TEST(HdxTargetImport, MissingColumnsAndRowsAreNamed) {
    workbook::Sheet s;
    s.name = "T";
    EXPECT_EQ(ReadHdxTargetRows(s, kBudget).status, -1);
    EXPECT_NE(ReadHdxTargetRows(s, kBudget).message.find("L3 and M3 are empty"), std::string::npos);
    number(s, "L3", 400);
    number(s, "M3", 401);
    number(s, "L4", 500);
    number(s, "M4", 501);
    number(s, "O3", 2);
    number(s, "O4", 3);
    HdxImport imp = ReadHdxTargetRows(s, kBudget);
    EXPECT_EQ(imp.status, -1);
    EXPECT_NE(imp.message.find("lacks column N"), std::string::npos) << imp.message;
    number(s, "N4", 1);
    imp = ReadHdxTargetRows(s, kBudget);
    EXPECT_EQ(imp.status, 0);
    ASSERT_EQ(imp.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(imp.rows[0].minMz, 500);
    EXPECT_EQ(imp.message, "2 rows were read from the worksheet \"T\" (rows 3 to 4): 1 target.\n"
                           "Rows without a number in column N (tolerance) or O (charge) were left out: 3.");

    // Each column has a number somewhere, but no row has both: nothing is imported, and that
    // is a failure naming the rows.
    workbook::Sheet t;
    t.name = "T";
    number(t, "L3", 400);
    number(t, "M3", 401);
    number(t, "N3", 1);
    number(t, "L4", 500);
    number(t, "M4", 501);
    number(t, "O4", 2);
    imp = ReadHdxTargetRows(t, kBudget);
    EXPECT_EQ(imp.status, -1);
    EXPECT_TRUE(imp.rows.empty());
    EXPECT_NE(imp.message.find("were left out: 3, 4."), std::string::npos) << imp.message;
}

// A long run of rows left out is named by its first rows and counted: the message stays a few
// lines long however many rows the worksheet holds.
TEST(HdxTargetImport, ManyRowsLeftOutAreNamedByTheFirstAndCounted) {
    workbook::Sheet s;
    s.name = "T";
    constexpr int kRows = 20000;
    for (int r = 3; r < 3 + kRows; ++r) {
        const std::string row = std::to_string(r);
        number(s, ("L" + row).c_str(), 400);
        number(s, ("M" + row).c_str(), 401);
        number(s, ("N" + row).c_str(), 1);
        if (r == 3 + kRows - 1)
            number(s, ("O" + row).c_str(), 2); // only the last row is whole
    }
    const HdxImport imp = ReadHdxTargetRows(s, kBudget);
    ASSERT_EQ(imp.status, 0) << imp.message.substr(0, 500);
    EXPECT_EQ(imp.rows.size(), 1u);
    EXPECT_EQ(imp.message, "20000 rows were read from the worksheet \"T\" (rows 3 to 20002): 1 target.\n"
                           "Rows without a number in column N (tolerance) or O (charge) were left out: "
                           "3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 19989 more (19999 rows in all).");
}

TEST(HdxTargetImport, WorkbookWrittenByAnotherProgram) {
    ScratchDir dir;
    const std::string path = (dir / "targets.xlsx").string();
    ASSERT_TRUE(runPython(R"(
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws["L2"] = "Min m/z"
rows = [(400.12345, 401.5, 0.5, 2, "PEPA"), (500.0, "501.25", 1, 3.9, "PEPB"), (600.5, 602, 2.5, 1, None)]
for i, (l, m, n, o, g) in enumerate(rows):
    r = 3 + i
    ws.cell(row=r, column=12, value=l); ws.cell(row=r, column=13, value=m)
    ws.cell(row=r, column=14, value=n); ws.cell(row=r, column=15, value=o)
    if g: ws.cell(row=r, column=7, value=g)
wb.create_sheet("Other")["L3"] = 1
wb.save(")" + path + R"(")
)")
                    .ok);
    const HdxImport imp = ImportHdxTargetWorkbook(path);
    ASSERT_EQ(imp.status, 0) << imp.message;
    ASSERT_EQ(imp.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(imp.rows[0].minMz, 400.123);
    EXPECT_DOUBLE_EQ(imp.rows[1].maxMz, 501.25);
    EXPECT_EQ(imp.rows[1].charge, 3);
    EXPECT_EQ(imp.rows[2].label(), " ");
    EXPECT_EQ(imp.rows[0].label(), "PEPA");

    const HdxImport bad = ImportHdxTargetWorkbook((dir / "none.xlsx").string());
    EXPECT_EQ(bad.status, -1);
    EXPECT_NE(bad.message.find("none.xlsx"), std::string::npos);
}

TEST(HdxTargetImport, OlderExcelWorkbook) {
    // The same rows as above, in an ".xls" written by xlwt.
    const HdxImport imp = ImportHdxTargetWorkbook(std::string(VANTORIX_FIXTURES) + "/hdx_targets.xls");
    ASSERT_EQ(imp.status, 0) << imp.message;
    ASSERT_EQ(imp.rows.size(), 3u); // the rows after the empty row 6 are not read
    EXPECT_EQ(imp.rows[0].minMzText, "400.123");
    EXPECT_DOUBLE_EQ(imp.rows[1].maxMz, 501.25);
    EXPECT_EQ(imp.rows[0].charge, 2);
    EXPECT_EQ(imp.rows[1].charge, 3);
    EXPECT_EQ(imp.rows[1].label(), "PEP\u03b2");
    EXPECT_EQ(imp.rows[2].label(), " ");
    EXPECT_EQ(imp.rows[2].errorText, "2.500000");
}

// Many rows may name one long label: the import keeps the worksheet's one copy, and what the
// target list would make of it counts against the read's budget, so a file of a few hundred
// kilobytes cannot fill the memory with copies of one label.
TEST(HdxTargetImport, ASharedLabelStaysSharedAndItsCopiesAreBounded) {
    ScratchDir dir;
    const std::string few = (dir / "few.xlsx").string(), many = (dir / "many.xlsx").string();
    ASSERT_TRUE(writeSharedLabelTargets(few, 200));
    ASSERT_TRUE(writeSharedLabelTargets(many, 20000));

    const HdxImport small = ImportHdxTargetWorkbook(few);
    ASSERT_EQ(small.status, 0) << small.message;
    ASSERT_EQ(small.rows.size(), 200u);
    EXPECT_EQ(small.rows[0].label().size(), 32767u);
    EXPECT_EQ(small.rows[0].sequence.get(), small.rows[199].sequence.get()) << "the label was copied";
    EXPECT_EQ(small.message, "200 rows were read from the worksheet \"T\" (rows 3 to 202): 200 targets.");

    const HdxImport large = ImportHdxTargetWorkbook(many);
    EXPECT_EQ(large.status, -1);
    EXPECT_TRUE(large.rows.empty());
    EXPECT_NE(large.message.find("The worksheet \"T\" cannot be imported: the labels of its rows (column G) "
                                 "would take more than 256 MiB of memory in the target list (at row "),
              std::string::npos)
        << large.message;
}

// The target lists keep every import: an import is counted with what earlier ones left, and is
// refused, saying so, once together they would pass the lists' bound.
TEST(HdxTargetImport, WhatEarlierImportsHoldCountsAgainstTheBound) {
    ScratchDir dir;
    const std::string path = (dir / "targets.xlsx").string();
    ASSERT_TRUE(writeSharedLabelTargets(path, 1000));
    const std::size_t perImport = 1000 * HdxTargetListRowBytes(32767);
    EXPECT_GE(perImport, 4u * 1000 * 32767) << "each label's copies in the lists are counted";

    std::size_t held = 0;
    int imported = 0;
    for (int i = 0; i < 5; ++i) {
        const HdxImport imp = ImportHdxTargetWorkbook(path, held);
        if (imp.status != 0) {
            EXPECT_TRUE(imp.rows.empty());
            EXPECT_NE(imp.message.find("The worksheet \"T\" cannot be imported: the target list holds "),
                      std::string::npos)
                << imp.message;
            EXPECT_NE(imp.message.find(" MiB of earlier imports, and with the labels of this worksheet's rows "
                                       "(column G) it would take more than 256 MiB of memory (at row "),
                      std::string::npos)
                << imp.message;
            continue;
        }
        ++imported;
        for (const HdxImportRow& r : imp.rows)
            held += HdxTargetListRowBytes(r.label().size());
    }
    EXPECT_EQ(imported, static_cast<int>(kHdxTargetListBytes / perImport));
    EXPECT_LE(held, kHdxTargetListBytes);
}

} // namespace

namespace {

// Short targets are counted as what the lists hold of them (an entry in each list and the
// target line's text), not a flat few kilobytes a row: 150 000 of them fit the lists' bound,
// as they fit the window's memory (about 1 KiB a row).
TEST(HdxTargetImport, ShortTargetsAreCountedAsWhatTheListsHold) {
    workbook::Sheet s;
    s.name = "T";
    constexpr int kRows = 150000;
    for (int r = 3; r < 3 + kRows; ++r) {
        const std::string row = std::to_string(r);
        number(s, ("L" + row).c_str(), 400 + r * 1e-3);
        number(s, ("M" + row).c_str(), 401 + r * 1e-3);
        number(s, ("N" + row).c_str(), 0.5);
        number(s, ("O" + row).c_str(), 2);
        text(s, ("G" + row).c_str(), ("P" + std::to_string(r % 50)).c_str());
    }
    const HdxImport imp = ReadHdxTargetRows(s, kBudget);
    ASSERT_EQ(imp.status, 0) << imp.message;
    EXPECT_EQ(imp.rows.size(), static_cast<std::size_t>(kRows));
    EXPECT_LE(HdxTargetListRowBytes(3), 1536u);
    // A label's own copies are still counted in full.
    EXPECT_GE(HdxTargetListRowBytes(10000) - HdxTargetListRowBytes(0), 4u * 10000);
}

} // namespace
