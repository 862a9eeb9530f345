#include "platform/workbook/workbook_file.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testsupport;
using workbook::Cell;
namespace fs = std::filesystem;

namespace {

const std::string kTargets = std::string(VANTORIX_FIXTURES) + "/hdx_targets.xls";

double numberAt(const workbook::Sheet& s, const char* ref) {
    std::size_t row = 0;
    int column = 0;
    EXPECT_TRUE(workbook::ParseCellReference(ref, row, column)) << ref;
    const Cell& c = s.at(row, column);
    EXPECT_EQ(c.kind, Cell::Kind::Number) << ref;
    return c.number;
}

const Cell& cellAt(const workbook::Sheet& s, const char* ref) {
    std::size_t row = 0;
    int column = 0;
    EXPECT_TRUE(workbook::ParseCellReference(ref, row, column)) << ref;
    return s.at(row, column);
}

TEST(XlsReader, ReadsTheCellsOfAWorksheetWrittenBySpreadsheetLibrary) {
    workbook::Sheet s;
    std::string message;
    ASSERT_EQ(workbook::ReadWorkbookWorksheet(kTargets, 0, s, message), 0) << message;
    EXPECT_EQ(s.name, "Targets");
    EXPECT_DOUBLE_EQ(numberAt(s, "L3"), 400.12345);
    EXPECT_DOUBLE_EQ(numberAt(s, "O3"), 2); // a whole number, stored as an integer
    EXPECT_DOUBLE_EQ(numberAt(s, "O4"), 3.9);
    EXPECT_EQ(cellAt(s, "M4").kind, Cell::Kind::Text);
    EXPECT_EQ(cellAt(s, "M4").text, "501.25");
    EXPECT_EQ(cellAt(s, "G4").text, "PEP\u03b2"); // UTF-8 out of the workbook's UTF-16
    EXPECT_EQ(cellAt(s, "L2").text, "Min m/z");
    EXPECT_TRUE(cellAt(s, "G5").empty());
    EXPECT_TRUE(cellAt(s, "L6").empty());
    EXPECT_DOUBLE_EQ(numberAt(s, "O7"), 999);

    ASSERT_EQ(workbook::ReadWorkbookWorksheet(kTargets, 1, s, message), 0) << message;
    EXPECT_EQ(s.name, "Other");
    EXPECT_DOUBLE_EQ(numberAt(s, "L3"), 1);
    EXPECT_TRUE(cellAt(s, "L4").empty());
}

TEST(XlsReader, FilesThatAreNotReadableWorkbooksAreNamedInTheMessage) {
    ScratchDir dir;
    std::ofstream(dir / "text.xls") << "Min m/z\t400\n";
    // A compound-document signature with nothing behind it.
    std::ofstream(dir / "cut.xls", std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    fs::copy_file(kTargets, dir / "copy.xls");
    const struct {
        std::string path;
        std::size_t index;
        const char* says;
    } cases[] = {
        {(dir / "none.xls").string(), 0, "none.xls"},
        {(dir / "text.xls").string(), 0, "text.xls"},
        {(dir / "cut.xls").string(), 0, "cut.xls"},
        {(dir / "copy.xls").string(), 2, "no worksheet 3"},
    };
    for (const auto& c : cases) {
        workbook::Sheet s;
        std::string message;
        EXPECT_EQ(workbook::ReadWorkbookWorksheet(c.path, c.index, s, message), -1) << c.path;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_TRUE(s.rows.empty());
    }
}

} // namespace
