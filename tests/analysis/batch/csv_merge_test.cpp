/*
 * Tests two things. mergeCSVFile turns a list of CSV files into one workbook with a sheet per file
 * and reports progress per file. Report_sorting puts a report's second sheet in front of a
 * template's sheets in a new .xlsx beside the report. Results are read back through openpyxl, run
 * by runPython, and through workbook::ReadWorksheet, whose at(row, column) counts rows from 1 and
 * columns from 0. Failures must return -1, name the file or cell at fault and, for merging, leave
 * no output file behind.
 */
#include "analysis/batch/csv_merge.h"
#include "analysis/batch/report_sorting.h"
#include "platform/workbook/xlsx_reader.h"
#include "support/file_size_limit.h"
#include "support/python_script.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" line ends exactly as given.
std::string writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

// Sheets follow list order, not name order, and take the file stem. The brackets and colon become
// underscores, and the name is cut to 31 characters. Numeric fields come back as int or float, and
// a quoted field keeps its comma.
TEST(CsvMerge, ThreeFilesOneSheetEachInListOrderOpenedByOpenpyxl) {
    ScratchDir dir;
    const std::vector<std::string> files = {
        writeText(dir / "c_run.csv", "Name,m/z,Abundance\nx,400.125,12\n"),
        writeText(dir / "a_run.csv", "Peak,Value\r\n1,-2.5e-3\r\n\"quoted, text\",7\r\n"),
        writeText(dir / "b[run]:long name that is much too long for a sheet.csv", "only,text\n")};
    const std::string out = (dir / "merged.xlsx").string();
    std::vector<int> progress;
    std::string message;
    ASSERT_EQ(mergeCSVFile(
                  files, out, [&](int n) { progress.push_back(n); }, message),
              0)
        << message;
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));

    const PythonRun r = runPython(R"(
import openpyxl
wb = openpyxl.load_workbook(")" + out +
                                  R"(")
for ws in wb.worksheets:
    print("sheet", ws.title)
    for row in ws.iter_rows():
        print(" | ".join("%s:%r" % (type(c.value).__name__, c.value) for c in row))
)");
    ASSERT_TRUE(r.ok) << r.output;
    EXPECT_EQ(r.output, "sheet c_run\n"
                        "str:'Name' | str:'m/z' | str:'Abundance'\n"
                        "str:'x' | float:400.125 | int:12\n"
                        "sheet a_run\n"
                        "str:'Peak' | str:'Value'\n"
                        "int:1 | float:-0.0025\n"
                        "str:'quoted, text' | int:7\n"
                        "sheet b_run__long name that is much t\n"
                        "str:'only' | str:'text'\n");
}

// A table holding U+FFFE and U+FFFF (characters XML forbids) merges into a workbook that reads
// back with the same texts.
TEST(CsvMerge, TextsXmlForbidsReadBack) {
    ScratchDir dir;
    const std::string out = (dir / "merged.xlsx").string();
    std::string message;
    ASSERT_EQ(mergeCSVFile({writeText(dir / "odd.csv", "name,value\ncaf\xEF\xBF\xBE,1\nend\xEF\xBF\xBF,2\n")}, out,
                           {}, message),
              0)
        << message;
    workbook::Sheet sheet;
    ASSERT_EQ(workbook::ReadWorksheet(out, 0, sheet, message), 0) << message;
    EXPECT_EQ(sheet.at(2, 0).text(), "caf\xEF\xBF\xBE");
    EXPECT_EQ(sheet.at(3, 0).text(), "end\xEF\xBF\xBF");
    EXPECT_EQ(sheet.at(3, 1).number, 2);

    // NUL, control characters and literal escapes beside them; a text whose escapes take it
    // past a cell's 32767 characters when it holds no more itself.
    const std::string crowded(16000, '\x02');
    ASSERT_EQ(mergeCSVFile({writeText(dir / "ctl.csv", std::string("a\0b,\"id_x0041\r\",b_x00e9\x01" "c\n", 26) + crowded +
                                                          ",x\n")},
                           out, {}, message),
              0)
        << message;
    ASSERT_EQ(workbook::ReadWorksheet(out, 0, sheet, message), 0) << message;
    EXPECT_EQ(sheet.at(1, 0).text(), std::string("a\0b", 3));
    EXPECT_EQ(sheet.at(1, 1).text(), "id_x0041\r");
    EXPECT_EQ(sheet.at(1, 2).text(), "b_x00e9\x01" "c");
    EXPECT_TRUE(sheet.at(2, 0).text() == crowded);

    // A text itself longer than a cell holds is refused, naming the file and the cell.
    EXPECT_EQ(mergeCSVFile({writeText(dir / "huge.csv", "a,b\nc," + std::string(32768, 'y') + "\n")}, out, {},
                           message),
              -1);
    EXPECT_NE(message.find("huge.csv"), std::string::npos) << message;
    EXPECT_NE(message.find("Cell B2"), std::string::npos) << message;
}

// The good first file is not enough: a missing second file leaves no workbook. An empty list and
// an output equal to an input are also refused. Afterwards the folder still holds only good.csv.
TEST(CsvMerge, FailuresNameTheFileAndLeaveNoOutput) {
    ScratchDir dir;
    const std::string good = writeText(dir / "good.csv", "1,2\n");
    const std::string out = (dir / "merged.xlsx").string();
    std::string message;
    EXPECT_EQ(mergeCSVFile({good, (dir / "missing.csv").string()}, out, {}, message), -1);
    EXPECT_NE(message.find("missing.csv"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(mergeCSVFile({}, out, {}, message), -1);
    EXPECT_EQ(mergeCSVFile({good}, good, {}, message), -1); // the output may not be an input
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A .xlsx report is refused because the result would be written over it. Once renamed to .xls, the
// output becomes run.xlsx, holding the report's second sheet "Data" and then the template's
// "Summary" and "Plot". The template's size is unchanged.
TEST(ReportSorting, SecondSheetOfTheReportInFrontOfTheTemplate) {
    ScratchDir dir;
    const std::string tmpl = (dir / "template.xlsx").string();
    const std::string report = (dir / "run.xlsx").string();
    ASSERT_TRUE(runPython(R"(
import openpyxl
t = openpyxl.Workbook(); t.active.title = "Summary"; t.active["A1"] = "template"; t.create_sheet("Plot")
t.save(")" + tmpl + R"(")
r = openpyxl.Workbook(); r.active.title = "First"; r.active["A1"] = 1
s = r.create_sheet("Data"); s["A1"] = "mass"; s["B2"] = 1234.5
r.save(")" + (dir / "report.xlsx").string() +
                          R"(")
)")
                    .ok);
    const auto templateBytes = fs::file_size(tmpl);
    std::string outPath, message;
    ASSERT_EQ(Report_sorting((dir / "report.xlsx").string(), tmpl, "Sort", 0, outPath, message), -1);
    EXPECT_NE(message.find("replace the report"), std::string::npos) << message;

    fs::rename(dir / "report.xlsx", dir / "run.xls");
    ASSERT_EQ(Report_sorting((dir / "run.xls").string(), tmpl, "Sort", 0, outPath, message), 0) << message;
    EXPECT_EQ(outPath, report);
    std::vector<workbook::Sheet> sheets;
    ASSERT_EQ(workbook::ReadAllWorksheets(outPath, sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "Data");
    EXPECT_DOUBLE_EQ(sheets[0].at(2, 1).number, 1234.5);
    EXPECT_EQ(sheets[1].name, "Summary");
    EXPECT_EQ(sheets[1].at(1, 0).text(), "template");
    EXPECT_EQ(sheets[2].name, "Plot");
    EXPECT_EQ(fs::file_size(tmpl), templateBytes);

    // A CSV report has one worksheet: nothing to copy, the result is still written beside it.
    const std::string csv = writeText(dir / "run2.csv", "a,1\n");
    // With only one sheet in the CSV report, the result holds just the template's two sheets.
    ASSERT_EQ(Report_sorting(csv, tmpl, "", 0, outPath, message), 0) << message;
    EXPECT_EQ(outPath, (dir / "run2.xlsx").string());
    ASSERT_EQ(workbook::ReadAllWorksheets(outPath, sheets, message), 0);
    EXPECT_EQ(sheets.size(), 2u);
    EXPECT_EQ(Report_sorting(csv, (dir / "nothere.xlsx").string(), "", 0, outPath, message), -1);
    EXPECT_NE(message.find("Opening the template"), std::string::npos);
}

// A template naming one long text in many cells (a few kilobytes zipped) is written with the
// text once: the writer's scratch stays near the size of the workbook, far below the text's
// length times the cells.
TEST(ReportSorting, ATextManyTemplateCellsNameIsWrittenOnce) {
    // 300 cells × 32767 characters = 9,830,100 bytes, well above the 4 MB limit in force while the
    // sorting runs. The output is expected to stay under 1 MB.
    ScratchDir dir;
    const std::string tmpl = (dir / "template.xlsx").string();
    ASSERT_TRUE(runPython(R"(
import openpyxl
t = openpyxl.Workbook(); s = t.active; s.title = "Summary"
for r in range(1, 301):
    s.cell(row=r, column=1, value="m" * 32767)
t.save(")" + tmpl + R"(")
)")
                    .ok);
    const std::string report = writeText(dir / "run.csv", "a,1\n");
    std::string outPath, message;
    {
        FileSizeLimit limit(4 << 20); // the text in every cell would take 10 MB
        ASSERT_EQ(Report_sorting(report, tmpl, "", 0, outPath, message), 0) << message;
    }
    std::vector<workbook::Sheet> sheets;
    ASSERT_EQ(workbook::ReadAllWorksheets(outPath, sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(sheets[0].at(300, 0).text() == std::string(32767, 'm'));
    EXPECT_LT(fs::file_size(outPath), 1u << 20);
}

// The template's sheets are copied a row at a time: its texts, shared by many cells, are written
// once in the sorted report's shared-string table, which another spreadsheet reader reads too;
// a sheet that lists a row after a later one is read whole and comes out in row order.
TEST(ReportSorting, RowsAreCopiedInOrderWithTheirSharedTextsOnce) {
    // Row r holds "C(r%7)H(r%11)O2". Because 7 and 11 share no factor and 2000 exceeds 77, all 77
    // pairs appear. Worked for row 1234: 1234 % 7 = 2 and 1234 % 11 = 2, giving "C2H2O2". 1233 % 3
    // = 0 puts "label" in D1233. The second sheet's rows 1 and 3 are swapped in the stored part
    // but must come back in row order.
    ScratchDir dir;
    const std::string tmpl = (dir / "template.xlsx").string();
    ASSERT_TRUE(runPython(R"(
import openpyxl, zipfile
t = openpyxl.Workbook(); s = t.active; s.title = "Masses"
for r in range(1, 2001):
    s.cell(row=r, column=1, value="C%dH%dO2" % (r % 7, r % 11)); s.cell(row=r, column=2, value=r + 0.25)
    s.cell(row=r, column=4, value="" if r % 3 else "label")
u = t.create_sheet("Backwards"); u["A1"] = "first"; u["B3"] = 3.5
t.save(")" + tmpl + R"(")
# Rows 3 and 1 of the second sheet swapped in its part.
z = zipfile.ZipFile(")" + tmpl + R"("); parts = {n: z.read(n) for n in z.namelist()}; z.close()
x = parts["xl/worksheets/sheet2.xml"].decode()
a = x.index("<row r=\"1\""); b = x.index("</row>", a) + 6; c = x.index("<row r=\"3\""); d = x.index("</row>", c) + 6
parts["xl/worksheets/sheet2.xml"] = (x[:a] + x[c:d] + x[b:c] + x[a:b] + x[d:]).encode()
z = zipfile.ZipFile(")" + tmpl + R"(", "w", zipfile.ZIP_DEFLATED)
for n, v in parts.items(): z.writestr(n, v)
z.close()
)")
                    .ok);
    const std::string report = (dir / "run.csv").string();
    std::ofstream(report) << "a,1\n";
    std::string outPath, message;
    ASSERT_EQ(Report_sorting(report, tmpl, "", 0, outPath, message), 0) << message;
    std::vector<workbook::Sheet> sheets;
    ASSERT_EQ(workbook::ReadAllWorksheets(outPath, sheets, message), 0) << message;
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].rowCount(), 2000u);
    EXPECT_EQ(sheets[0].at(1234, 0).text(), "C2H2O2");
    EXPECT_EQ(sheets[0].at(1234, 1).number, 1234.25);
    EXPECT_EQ(sheets[0].at(1233, 3).text(), "label");
    EXPECT_EQ(sheets[1].name, "Backwards");
    EXPECT_EQ(sheets[1].at(1, 0).text(), "first");
    EXPECT_EQ(sheets[1].at(3, 1).number, 3.5);
    // Checks that the written part uses the shared-string table with each text once, and no inline
    // strings.
    const PythonRun check = runPython(R"(
import openpyxl, zipfile
z = zipfile.ZipFile(")" + outPath + R"(")
sst = z.read("xl/sharedStrings.xml").decode()
assert sst.count("<si>") == 79, sst.count("<si>")  # 77 formulas, "label" and "first"
assert "inlineStr" not in z.read("xl/worksheets/sheet1.xml").decode()
s = openpyxl.load_workbook(")" + outPath + R"(")["Masses"]
assert s["A1234"].value == "C2H2O2" and s["B1234"].value == 1234.25 and s["D1233"].value == "label"
print("ok")
)");
    EXPECT_TRUE(check.ok) << check.output;
}

} // namespace
