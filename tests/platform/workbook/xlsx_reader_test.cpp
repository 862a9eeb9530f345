/*
 * Tests the .xlsx reader end to end. Python, through openpyxl or zipfile with hand-written parts,
 * builds workbooks in a scratch directory, and ReadWorksheet, ReadSheetNames and ReadAllWorksheets
 * read them back. ParseWorksheet, ParseSharedStrings and WorksheetParser are also fed XML strings
 * directly. The checks cover cell kinds, text escapes, messages that name the file and the cell,
 * limits on text length, tag size, sheet count and memory budget, and column order within rows.
 * Allocation tests rely on LargestAllocation and skip themselves when it is not available.
 */
#include "platform/workbook/sheet_xml.h"
#include "platform/workbook/xlsx_reader.h"
#include "support/largest_allocation.h"
#include "support/python_script.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testsupport;
using workbook::Cell;
namespace fs = std::filesystem;

namespace {

// Builds a shared-string table from literals, each in its own shared pointer, in the form
// ParseWorksheet takes.
std::vector<workbook::SharedText> sharedTexts(std::initializer_list<const char*> texts) {
    std::vector<workbook::SharedText> out;
    for (const char* t : texts)
        out.push_back(std::make_shared<const std::string>(t));
    return out;
}

// A null entry, which ParseSharedStrings leaves for a string over the cell limit, shows as
// "(none)" so such tables can still be compared.
std::vector<std::string> plain(const std::vector<workbook::SharedText>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts)
        out.push_back(t ? *t : "(none)");
    return out;
}

// Each test gets its own ScratchDir, so fixed names such as targets.xlsx never meet files from
// another test.
class XlsxReader : public ::testing::Test {
protected:
    ScratchDir dir;

    // A workbook written by openpyxl: texts go to the shared-string table, numbers stay numbers.
    std::string makeWorkbook() {
        const std::string path = (dir / "targets.xlsx").string();
        const PythonRun r = runPython(R"(
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Targets"
ws["A1"] = "header"
ws["L3"] = 400.12345
ws["M3"] = "401.5"
ws["B3"] = ""
ws["N4"] = 7
ws["G4"] = "PEPTIDE"
ws["C5"] = True
ws["AA9"] = "far"
wb.create_sheet("Second")["A1"] = 2.5
wb.save(")" + path + R"(")
)");
        // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
        // that returns a value; a Python failure is reported, and the read that follows then fails
        // on its own.
        EXPECT_TRUE(r.ok) << r.output;
        return path;
    }

    // A zip of hand-written parts, by Python's zipfile.
    std::string makeZip(const std::string& name, const std::string& sheetXml) {
        // The sheet XML is spliced into a single-quoted Python literal. A quote in it therefore
        // ends the literal, and the 48 MiB and 6 MiB tests use that to write ' + ' ' * n + ' as a
        // Python expression.
        const std::string path = (dir / name).string();
        const PythonRun r = runPython(R"(
import zipfile
z = zipfile.ZipFile(")" + path + R"(", "w", zipfile.ZIP_DEFLATED)
z.writestr("xl/workbook.xml", '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="ws" Target="worksheets/sheet1.xml"/></Relationships>')
z.writestr("xl/worksheets/sheet1.xml", ')" +
                                      sheetXml + R"(')
z.close()
)");
        EXPECT_TRUE(r.ok) << r.output;
        return path;
    }
};

TEST_F(XlsxReader, ReadsSharedStringsNumbersNumbersAsTextAndEmptyCells) {
    const std::string path = makeWorkbook();
    workbook::Sheet sheet;
    std::string message;
    ASSERT_EQ(workbook::ReadWorksheet(path, 0, sheet, message), 0) << message;
    EXPECT_EQ(sheet.name, "Targets");
    // Rows count from 1 and columns from 0, so cell A1 is at(1, 0) and L3 is at(3, 11).
    EXPECT_EQ(sheet.at(1, 0).kind, Cell::Kind::Text);
    EXPECT_EQ(sheet.at(1, 0).text(), "header");
    EXPECT_EQ(sheet.at(3, 11).kind, Cell::Kind::Number);
    EXPECT_DOUBLE_EQ(sheet.at(3, 11).number, 400.12345);
    // A number typed as text reads as text, and as a number when asked for one.
    const Cell& m3 = sheet.at(3, 12);
    EXPECT_EQ(m3.kind, Cell::Kind::Text);
    double v = 0;
    ASSERT_TRUE(m3.asNumber(v));
    EXPECT_DOUBLE_EQ(v, 401.5);
    EXPECT_TRUE(sheet.at(3, 1).empty());   // written as ""
    EXPECT_TRUE(sheet.at(3, 13).empty());  // never written
    // Asking beyond the last stored row gives an empty cell rather than failing.
    EXPECT_TRUE(sheet.at(500, 2).empty()); // past the last row
    EXPECT_EQ(sheet.at(4, 6).text(), "PEPTIDE");
    EXPECT_EQ(sheet.at(5, 2).kind, Cell::Kind::Boolean);
    EXPECT_EQ(sheet.at(9, 26).text(), "far");
    EXPECT_FALSE(sheet.at(4, 6).asNumber(v));

    std::vector<std::string> names;
    ASSERT_EQ(workbook::ReadSheetNames(path, names, message), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Targets", "Second"}));
    ASSERT_EQ(workbook::ReadWorksheet(path, 1, sheet, message), 0) << message;
    EXPECT_DOUBLE_EQ(sheet.at(1, 0).number, 2.5);
    // Index 2 is past the two sheets; the message counts sheets from 1, hence "no worksheet 3".
    EXPECT_EQ(workbook::ReadWorksheet(path, 2, sheet, message), -1);
    EXPECT_NE(message.find("no worksheet 3"), std::string::npos) << message;
}

// ParseWorksheet is fed the part directly with a two-entry shared table, so no zip is involved.
TEST_F(XlsxReader, ReadsInlineStringsRichTextAndCellsWithoutReferences) {
    const std::string xml =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="2"><c r="B2" t="inlineStr"><is><t>in</t></is></c><c t="inlineStr"><is><r><t>ri</t></r>)"
        R"(<r><t xml:space="preserve">ch </t></r><rPh><t>x</t></rPh></is></c><c><v>5</v></c>)"
        R"(<c r="F2" s="3"/><c r="G2" t="str"><v>formula text</v></c><c r="H2" t="e"><v>#N/A</v></c></row>)"
        R"(<row><c t="s"><v>1</v></c></row></sheetData></worksheet>)";
    workbook::Sheet sheet;
    std::string message;
    ASSERT_EQ(workbook::ParseWorksheet(xml, sharedTexts({"zero", "one"}), sheet, message), 0) << message;
    // A cell without r takes the column after the previous cell. B2 is column 1, so the next cells
    // fall in columns 2 and 3, and F2 then resets the count explicitly.
    EXPECT_EQ(sheet.at(2, 1).text(), "in");
    // The two runs "ri" and "ch " are joined, and the phonetic rPh text "x" is dropped.
    EXPECT_EQ(sheet.at(2, 2).text(), "rich ");
    EXPECT_DOUBLE_EQ(sheet.at(2, 3).number, 5);
    // F2 carries only a style and no value, so it reads as empty.
    EXPECT_TRUE(sheet.at(2, 5).empty());
    EXPECT_EQ(sheet.at(2, 6).text(), "formula text");
    EXPECT_EQ(sheet.at(2, 7).kind, Cell::Kind::Error);
    // The row without r follows row 2 and becomes row 3; its t="s" cell names index 1, which is
    // "one".
    EXPECT_EQ(sheet.at(3, 0).text(), "one");

    std::vector<workbook::SharedText> shared;
    // The fourth string shows _x005F_ escaping an underscore: "_x005F_x0041_" reads back as the
    // literal "_x0041_" instead of being decoded again. The self-closing <t/> gives "".
    ASSERT_EQ(workbook::ParseSharedStrings(
                  R"(<sst><si><t>a</t></si><si><r><t>b</t></r><r><t>c</t></r>)"
                  R"(<rPh><t>ignored</t></rPh></si><si><t/></si><si><t>a_x0009_b_x005F_x0041_</t></si>)"
                  R"(<si><t>_xD83D__xDE00_ _xD800_ _x12_</t></si></sst>)",
                  shared, message),
              0);
    // "_xHHHH_" escapes give their characters back (UTF-16 pairs joined, lone halves replaced).
    EXPECT_EQ(plain(shared), (std::vector<std::string>{"a", "bc", "", "a\tb_x0041_",
                                                       "\xF0\x9F\x98\x80 \xEF\xBF\xBD _x12_"}));
}

// Each case becomes the only worksheet part of a zip made by makeZip; expected is a fragment the
// message must contain.
struct BadSheet {
    const char* name;
    const char* xml;
    const char* expected; // part of the message
};

// Inherits the fixture for its scratch directory and makeZip.
class XlsxReaderBad : public XlsxReader, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(XlsxReaderBad, DamagedWorkbookGivesAClearError) {
    const BadSheet& c = GetParam();
    const std::string path = makeZip(std::string(c.name) + ".xlsx", c.xml);
    workbook::Sheet sheet;
    std::string message;
    EXPECT_EQ(workbook::ReadWorksheet(path, 0, sheet, message), -1);
    // The message must name the file as well as the fault, so a user knows which workbook to look
    // at.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
}

// The lambda turns each case name into the test name; gtest accepts only letters, digits and
// underscores there, hence names like shared_out_of_range.
INSTANTIATE_TEST_SUITE_P(
    Cases, XlsxReaderBad,
    ::testing::Values(BadSheet{"unclosed", "<worksheet><sheetData><row>", "Malformed XML at line 1"},
                      BadSheet{"mismatched", "<worksheet><sheetData></row></sheetData></worksheet>",
                               "Malformed XML"},
                      BadSheet{"shared_out_of_range",
                               "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>"
                               "</sheetData></worksheet>",
                               "Cell A1 names shared string \"4\""},
                      BadSheet{"bad_number",
                               "<worksheet><sheetData><row r=\"1\"><c r=\"B1\"><v>12abc</v></c></row>"
                               "</sheetData></worksheet>",
                               "Cell B1 holds \"12abc\", which is not a number"},
                      BadSheet{"bad_reference",
                               "<worksheet><sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"
                               "</sheetData></worksheet>",
                               "cell reference \"1A\" is not valid"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cuts a good workbook to half its size, to 30 bytes short, which removes the zip's
// end-of-central-directory record at the tail, and to nothing.
TEST_F(XlsxReader, TruncatedOrForeignFilesAreRefusedWithTheirName) {
    const std::string good = makeWorkbook();
    const auto size = fs::file_size(good);
    for (const auto keep : {size / 2, size - 30, std::uintmax_t(0)}) {
        // The size goes into the file name so each copy is new; copy_file would fail on an
        // existing target.
        const fs::path cut = dir / ("cut" + std::to_string(keep) + ".xlsx");
        fs::copy_file(good, cut);
        fs::resize_file(cut, keep);
        workbook::Sheet sheet;
        std::string message;
        EXPECT_EQ(workbook::ReadWorksheet(cut.string(), 0, sheet, message), -1) << keep;
        EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
        EXPECT_NE(message.find(cut.string()), std::string::npos) << message;
    }
    // A zip that is no workbook.
    const std::string other = (dir / "other.xlsx").string();
    ASSERT_TRUE(runPython("import zipfile; z = zipfile.ZipFile('" + other +
                          "', 'w'); z.writestr('a.txt', 'x'); z.close()")
                    .ok);
    workbook::Sheet sheet;
    std::string message;
    EXPECT_EQ(workbook::ReadWorksheet(other, 0, sheet, message), -1);
    EXPECT_NE(message.find("not an .xlsx workbook"), std::string::npos) << message;
    // Only the status is checked for a missing file, not the message.
    EXPECT_EQ(workbook::ReadWorksheet((dir / "missing.xlsx").string(), 0, sheet, message), -1);
}

// Column letters are read in base 26 without a zero digit and without regard to case, so "l" gives
// 11. XFD is 24*676 + 6*26 + 4 - 1 = 16383, the last column, so XFE is refused.
TEST(WorkbookCells, ColumnLettersAndReferences) {
    EXPECT_EQ(workbook::ColumnIndex("A"), 0);
    EXPECT_EQ(workbook::ColumnIndex("l"), 11);
    EXPECT_EQ(workbook::ColumnIndex("AA"), 26);
    EXPECT_EQ(workbook::ColumnIndex("XFD"), 16383);
    EXPECT_EQ(workbook::ColumnIndex("XFE"), -1);
    EXPECT_EQ(workbook::ColumnIndex(""), -1);
    EXPECT_EQ(workbook::ColumnLetters(16383), "XFD");
    EXPECT_EQ(workbook::ColumnLetters(27), "AB");
    std::size_t row = 0;
    int col = 0;
    EXPECT_TRUE(workbook::ParseCellReference("O12", row, col));
    EXPECT_EQ(row, 12u);
    EXPECT_EQ(col, 14);
    // Rows count from 1, so A0 is refused, as are a missing row number and trailing text.
    EXPECT_FALSE(workbook::ParseCellReference("A0", row, col));
    EXPECT_FALSE(workbook::ParseCellReference("A", row, col));
    EXPECT_FALSE(workbook::ParseCellReference("A1x", row, col));
}

// Rows written in falling order under a wide row reserve only what they hold.
TEST(WorkbookCells, RowsUnderAWideRowReserveOnlyWhatTheyHold) {
    workbook::Sheet s;
    for (int c = 0; c < 16384; ++c)
        s.put(1, c);
    for (std::size_t r = 1048576; r > 1047576; --r)
        s.put(r, 3);
    std::size_t reserved = 0;
    for (const auto& [number, row] : s.rows)
        if (number != 1)
            reserved += row.capacity();
    EXPECT_LE(reserved, 2000u);
    // 1001 rows: row 1 plus the 1000 single-cell rows.
    EXPECT_EQ(s.rows.size(), 1001u);
}

// Allocations follow what a workbook holds, never what it claims: a part that states 1 GB but
// holds a few bytes, and a lone cell in the last row of forty sheets that all name one part.
TEST_F(XlsxReader, AllocationsFollowTheDataNotTheDeclaredSizes) {
    if (!LargestAllocation::available())
        GTEST_SKIP() << "allocations are watched in sanitizer builds only";
    // The Python script overwrites the uncompressed-size field of the only entry, in both its
    // local header (offset 22) and its central header (offset 24), with 2^30 - 1, while the stored
    // data stays a few bytes.
    const std::string claims = (dir / "claims.xlsx").string();
    PythonRun r = runPython(R"(
import struct, zipfile
path = ")" + claims + R"("
z = zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED)
z.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="S" id="rId1"/></sheets></workbook>')
z.close()
b = bytearray(open(path, "rb").read())
local = b.find(b"PK\x03\x04"); central = b.find(b"PK\x01\x02")
struct.pack_into("<I", b, local + 22, (1 << 30) - 1)
struct.pack_into("<I", b, central + 24, (1 << 30) - 1)
open(path, "wb").write(bytes(b))
)");
    ASSERT_TRUE(r.ok) << r.output;
    {
        LargestAllocation watch;
        std::vector<std::string> names;
        std::string message;
        // The status is not checked here; the test is only about the largest single allocation
        // staying under 1 MiB.
        workbook::ReadSheetNames(claims, names, message);
        EXPECT_LT(watch.bytes(), 1u << 20);
    }

    // Forty sheets all name rId1 and so share one part, whose only cell lies in row 1048576, the
    // last row.
    const std::string lastRow = (dir / "last-row.xlsx").string();
    r = runPython(R"(
import zipfile
z = zipfile.ZipFile(")" +
                  lastRow + R"(", "w", zipfile.ZIP_DEFLATED)
sheets = "".join('<sheet name="S%d" r:id="rId1"/>' % i for i in range(40))
z.writestr("xl/workbook.xml", '<workbook xmlns:r="r"><sheets>' + sheets + '</sheets></workbook>')
z.writestr("xl/_rels/workbook.xml.rels", '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
z.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData><row r="1048576"><c r="B1048576"><v>1</v></c></row></sheetData></worksheet>')
z.close()
)");
    ASSERT_TRUE(r.ok) << r.output;
    LargestAllocation watch;
    std::vector<workbook::Sheet> sheets;
    std::string message;
    ASSERT_EQ(workbook::ReadAllWorksheets(lastRow, sheets, message), 0) << message;
    EXPECT_LT(watch.bytes(), 1u << 20);
    ASSERT_EQ(sheets.size(), 40u);
    EXPECT_EQ(sheets[39].name, "S39");
    // rowCount reaches 1048576 while no allocation reaches 1 MiB, so the rows below the cell are
    // not stored one by one.
    EXPECT_EQ(sheets[39].rowCount(), 1048576u);
    EXPECT_DOUBLE_EQ(sheets[39].at(1048576, 1).number, 1);
    EXPECT_TRUE(sheets[39].at(1048575, 1).empty());
}

// A worksheet part is parsed as it inflates: 48 MB of it (blanks between two rows) is never
// held whole.
TEST_F(XlsxReader, AWorksheetPartIsParsedAsItInflates) {
    if (!LargestAllocation::available())
        GTEST_SKIP() << "allocations are watched in sanitizer builds only";
    // The Python expression inside the XML inserts 48 MiB of spaces between the two rows. The 4
    // MiB cap on the largest allocation shows the part is consumed in pieces as it inflates.
    const std::string path = makeZip(
        "wide.xlsx",
        R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row>' + ' ' * (48 << 20) + '<row r="2"><c r="B2"><v>2</v></c></row></sheetData></worksheet>)");
    LargestAllocation watch;
    workbook::Sheet sheet;
    std::string message;
    ASSERT_EQ(workbook::ReadWorksheet(path, 0, sheet, message), 0) << message;
    EXPECT_LT(watch.bytes(), 4u << 20);
    EXPECT_DOUBLE_EQ(sheet.at(2, 1).number, 2);
}

// A cell holds at most 32767 characters: a longer text, number text or shared string named by a
// cell is refused, naming the cell; escapes count as the character they stand for.
TEST(XlsxCellTexts, TextsLongerThanACellMayHoldAreRefusedNamingTheCell) {
    const std::string limit(32767, 'a'), over(32768, 'a');
    // Each _x0041_ is 7 bytes in the part but counts as one character, so this is 229369 bytes
    // that must still be accepted.
    std::string escaped; // 32767 characters, 7 bytes each in the part
    for (int i = 0; i < 32767; ++i)
        escaped += "_x0041_";
    const auto shared = sharedTexts({"short"});
    struct Case {
        const char* name;
        std::string cell;
        const char* expected; // part of the message; none: read
    };
    // Cases with a null expected must read; the others must fail with their message. "rich runs
    // over" is 32767 + 1 characters across two runs, and the two numeric cases are refused on
    // length before being read as numbers.
    const Case cases[] = {
        {"inline at the limit", "<c r=\"A1\" t=\"inlineStr\"><is><t>" + limit + "</t></is></c>", nullptr},
        {"escapes at the limit", "<c r=\"A1\" t=\"inlineStr\"><is><t>" + escaped + "</t></is></c>", nullptr},
        {"inline over", "<c r=\"A1\" t=\"inlineStr\"><is><t>" + over + "</t></is></c>",
         "Cell A1 holds a text of more than 32767 characters"},
        {"rich runs over",
         "<c r=\"C1\" t=\"inlineStr\"><is><r><t>" + limit + "</t></r><r><t>b</t></r></is></c>",
         "Cell C1 holds a text of more than 32767 characters"},
        {"formula text over", "<c r=\"B1\" t=\"str\"><v>" + over + "</v></c>",
         "Cell B1 holds a text of more than 32767 characters"},
        {"number text over", "<c r=\"D1\"><v>" + std::string(40000, '1') + "</v></c>",
         "Cell D1 holds a value of more than 32767 characters"},
        {"shared index over", "<c r=\"E1\" t=\"s\"><v>" + std::string(40000, '0') + "</v></c>",
         "Cell E1 holds a value of more than 32767 characters"},
    };
    for (const Case& c : cases) {
        workbook::Sheet sheet;
        std::string message;
        const int status = workbook::ParseWorksheet("<worksheet><sheetData><row r=\"1\">" + c.cell +
                                                        "</row></sheetData></worksheet>",
                                                    shared, sheet, message);
        if (!c.expected) {
            EXPECT_EQ(status, 0) << c.name << ": " << message;
            // Only "escapes at the limit" starts with 'e', and its escapes read back as 'A'.
            EXPECT_EQ(sheet.at(1, 0).text(), std::string(32767, c.name[0] == 'e' ? 'A' : 'a')) << c.name;
        } else {
            EXPECT_EQ(status, -1) << c.name;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
            // The short message shows that the over-long text is not echoed into it.
            EXPECT_LT(message.size(), 200u) << c.name;
        }
    }

    // A shared string over the limit is kept as none; only a cell that names it is refused.
    std::vector<workbook::SharedText> strings;
    std::string message;
    // Three strings: 32768 characters, exactly 32767, and 32767 plus "x" across two runs. The
    // parse still succeeds; the first and third are kept as null.
    ASSERT_EQ(workbook::ParseSharedStrings("<sst><si><t>" + over + "</t></si><si><t>" + limit +
                                               "</t></si><si><r><t>" + limit +
                                               "</t></r><r><t>x</t></r></si></sst>",
                                           strings, message),
              0)
        << message;
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_FALSE(strings[0]);
    ASSERT_TRUE(strings[1]);
    EXPECT_EQ(strings[1]->size(), 32767u);
    EXPECT_FALSE(strings[2]);
    workbook::Sheet sheet;
    // B4 names index 1, the string at the limit, which reads.
    EXPECT_EQ(
        workbook::ParseWorksheet(
            R"(<worksheet><sheetData><row r="4"><c r="B4" t="s"><v>1</v></c></row></sheetData></worksheet>)",
            strings, sheet, message),
        0)
        << message;
    // C4 names index 2, a null entry, so only this cell's read is refused.
    EXPECT_EQ(
        workbook::ParseWorksheet(
            R"(<worksheet><sheetData><row r="4"><c r="C4" t="s"><v>2</v></c></row></sheetData></worksheet>)",
            strings, sheet, message),
        -1);
    EXPECT_NE(message.find("Cell C4 names shared string 2, which holds more than 32767 characters"),
              std::string::npos)
        << message;
}

// One tag of many megabytes (an attribute value) is refused once the parser holds more than a few
// megabytes of it, fed as the part inflates; a long tag below that is read.
TEST_F(XlsxReader, ATagOfManyMegabytesIsRefused) {
    // A 6 MiB attribute value is past the 4 MiB the parser holds for one tag, attribute value or
    // comment.
    const std::string refused = makeZip(
        "long-attribute.xlsx",
        R"(<worksheet><sheetData><row r="1"><c r="A1" x="' + 'a' * (6 << 20) + '"><v>1</v></c></row></sheetData></worksheet>)");
    workbook::Sheet sheet;
    std::string message;
    EXPECT_EQ(workbook::ReadWorksheet(refused, 0, sheet, message), -1);
    EXPECT_NE(message.find("Line 1 holds a tag, attribute value or comment of more than 4 MiB"),
              std::string::npos)
        << message;

    const std::string comment =
        makeZip("long-comment.xlsx",
                R"(<worksheet><sheetData><!--' + 'c' * (6 << 20) + '--></sheetData></worksheet>)");
    EXPECT_EQ(workbook::ReadWorksheet(comment, 0, sheet, message), -1);
    EXPECT_NE(message.find("more than 4 MiB"), std::string::npos) << message;

    // A 3 MiB attribute stays under that bound and the cell reads normally.
    const std::string read = makeZip(
        "attribute.xlsx",
        R"(<worksheet><sheetData><row r="1"><c r="A1" x="' + 'a' * (3 << 20) + '"><v>1</v></c></row></sheetData></worksheet>)");
    ASSERT_EQ(workbook::ReadWorksheet(read, 0, sheet, message), 0) << message;
    EXPECT_DOUBLE_EQ(sheet.at(1, 0).number, 1);
}

// A long shared text named by many cells is kept once, however many cells name it.
TEST_F(XlsxReader, ASharedTextNamedByManyCellsIsKeptOnce) {
    if (!LargestAllocation::available())
        GTEST_SKIP() << "the heap is watched in sanitizer builds only";
    const std::string path = (dir / "repeated.xlsx").string();
    // 500 rows of 10 cells without r, each naming shared string 0 of 32767 bytes, so at(500, 9) is
    // the last cell.
    const PythonRun r = runPython(R"(
import zipfile
z = zipfile.ZipFile(")" + path + R"(", "w", zipfile.ZIP_DEFLATED)
z.writestr("xl/workbook.xml", '<workbook xmlns:r="r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>')
z.writestr("xl/_rels/workbook.xml.rels", '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
z.writestr("xl/sharedStrings.xml", '<sst><si><t>' + 'x' * 32767 + '</t></si></sst>')
rows = "".join('<row r="%d">' % r + '<c t="s"><v>0</v></c>' * 10 + '</row>' for r in range(1, 501))
z.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData>' + rows + '</sheetData></worksheet>')
z.close()
)");
    ASSERT_TRUE(r.ok) << r.output;
    // inUse measures all memory still held after the read, not the largest single block, so 5000
    // separate copies would show.
    const std::size_t before = LargestAllocation::inUse();
    workbook::Sheet sheet;
    std::string message;
    ASSERT_EQ(workbook::ReadWorksheet(path, 0, sheet, message), 0) << message;
    // 5000 copies would be 164 MB.
    EXPECT_LT(LargestAllocation::inUse() - before, 4u << 20);
    EXPECT_EQ(sheet.at(500, 9).text(), std::string(32767, 'x'));
    // Both cells return the same shared pointer, which shows the text is held once.
    EXPECT_EQ(sheet.at(1, 0).sharedText(), sheet.at(500, 9).sharedText());
}

// What the cells of a read take is counted against its budget, and past it the read is refused;
// the budget grows with the file beyond a floor.
TEST(XlsxCellTexts, ASheetPastItsBudgetIsRefused) {
    // 6000 rows, each with a number and a 100-character inline text. Their cost fits a 4 MiB
    // budget but not a 1 MiB one.
    std::string xml = "<worksheet><sheetData>";
    for (int r = 1; r <= 6000; ++r)
        xml += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c><c t=\"inlineStr\"><is><t>" +
               std::string(100, 'q') + "</t></is></c></row>";
    xml += "</sheetData></worksheet>";
    const std::vector<workbook::SharedText> none;
    for (const std::size_t limit : {std::size_t(4) << 20, std::size_t(1) << 20}) {
        workbook::ReadBudget budget(limit);
        workbook::Sheet sheet;
        const auto parser = workbook::WorksheetParser(none, sheet, budget);
        // The whole part is fed at once; feed returns false once the budget is passed, and
        // message() then holds the reason.
        const bool read = parser->feed(xml, true);
        EXPECT_EQ(read, limit == std::size_t(4) << 20) << parser->message();
        if (!read) {
            EXPECT_EQ(parser->message(), "its cells and texts would take more than 1 MiB of memory.");
        }
    }
    // An empty file still gets the 256 MiB floor; a 10 MiB file gets 640 MiB, above the floor.
    EXPECT_EQ(workbook::ReadBudget::ForFile(0).limit(), std::size_t(256) << 20);
    EXPECT_EQ(workbook::ReadBudget::ForFile(std::uintmax_t(10) << 20).limit(), std::size_t(640) << 20);
}

// A row's cells may be listed in any column order and a row may come twice: each row is read
// in ascending columns, and of two cells in one column the later stands.
TEST(XlsxCellOrder, CellsListedInAnyOrderAreReadInColumnOrder) {
    struct Case {
        const char* name;
        const char* rows;
        std::vector<std::pair<int, double>> row1; // column, value
    };
    // "a row twice" reads C1=3, then row 2, then A1=1 and C1=4 in row 1 again. Row 1 ends as
    // column 0 = 1 and column 2 = 4, the later C1 standing.
    const Case cases[] = {
        {"falling", R"(<row r="1"><c r="C1"><v>3</v></c><c r="B1"><v>2</v></c><c r="A1"><v>1</v></c></row>)",
         {{0, 1}, {1, 2}, {2, 3}}},
        {"mixed", R"(<row r="1"><c r="B1"><v>2</v></c><c r="XFD1"><v>9</v></c><c r="A1"><v>1</v></c></row>)",
         {{0, 1}, {1, 2}, {16383, 9}}},
        {"a column twice", R"(<row r="1"><c r="B1"><v>2</v></c><c r="A1"><v>1</v></c><c r="B1"><v>5</v></c></row>)",
         {{0, 1}, {1, 5}}},
        {"a row twice",
         R"(<row r="1"><c r="C1"><v>3</v></c></row><row r="2"><c r="A2"><v>7</v></c></row>)"
         R"(<row r="1"><c r="A1"><v>1</v></c><c r="C1"><v>4</v></c></row>)",
         {{0, 1}, {2, 4}}},
    };
    for (const Case& c : cases) {
        workbook::Sheet sheet;
        std::string message;
        ASSERT_EQ(workbook::ParseWorksheet(std::string("<worksheet><sheetData>") + c.rows + "</sheetData></worksheet>",
                                           {}, sheet, message),
                  0)
            << c.name << ": " << message;
        // rows is keyed by row number, and each SheetRow is a list of column and cell pairs kept
        // in ascending column order.
        const workbook::SheetRow& row = sheet.rows.at(1);
        ASSERT_EQ(row.size(), c.row1.size()) << c.name;
        for (std::size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i].column, c.row1[i].first) << c.name;
            EXPECT_EQ(row[i].cell.number, c.row1[i].second) << c.name;
            // at() must return the very cell stored in the row, not a copy, since the addresses
            // are compared.
            EXPECT_EQ(&sheet.at(1, row[i].column), &row[i].cell) << c.name;
        }
    }
    // A parse that stops part way leaves its rows in order all the same.
    workbook::Sheet sheet;
    std::string message;
    // The parse fails on C1's "x", after B1 and A1 have been read; row 1 must still hold those
    // two, with column 0 first.
    EXPECT_EQ(workbook::ParseWorksheet(R"(<worksheet><sheetData><row r="1"><c r="B1"><v>2</v></c>)"
                                       R"(<c r="A1"><v>1</v></c><c r="C1"><v>x</v></c></row></sheetData></worksheet>)",
                                       {}, sheet, message),
              -1);
    ASSERT_EQ(sheet.rows.at(1).size(), 2u);
    EXPECT_EQ(sheet.rows.at(1)[0].column, 0);
}

// Sheets are found through the relationships by id, and a workbook may list only so many.
TEST_F(XlsxReader, SheetsByRelationshipAndTheirNumberBounded) {
    // The second case lists one sheet more than kMaxSheets but writes only three parts. It must be
    // refused on the count alone, before any part is opened.
    for (const std::size_t sheets : {std::size_t(3), workbook::kMaxSheets + 1}) {
        const std::string path = (dir / ("sheets" + std::to_string(sheets) + ".xlsx")).string();
        // The relationships stand in reverse order; each sheet names the part of its own number.
        ASSERT_TRUE(runPython(R"(
import zipfile
n, out = )" + std::to_string(sheets) + ", \"" + path + R"("
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", "<workbook><sheets>" + "".join('<sheet name="S%d" r:id="rId%d"/>' % (i, i) for i in range(n)) + "</sheets></workbook>")
    z.writestr("xl/_rels/workbook.xml.rels", "<Relationships>" + "".join('<Relationship Id="rId%d" Target="worksheets/s%d.xml"/>' % (i, i) for i in reversed(range(n))) + "</Relationships>")
    for i in range(min(n, 3)):
        z.writestr("xl/worksheets/s%d.xml" % i, '<worksheet><sheetData><row r="1"><c r="A1"><v>%d</v></c></row></sheetData></worksheet>' % i)
)")
                        .ok);
        std::vector<workbook::Sheet> read;
        std::string message;
        if (sheets == 3) {
            // The relationships stand in reverse order, so matching them by position would give S0
            // the part of S2. Each sheet's value equal to its own index shows the match is made by
            // id.
            ASSERT_EQ(workbook::ReadAllWorksheets(path, read, message), 0) << message;
            ASSERT_EQ(read.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(read[i].name, "S" + std::to_string(i));
                EXPECT_EQ(read[i].at(1, 0).number, i);
            }
        } else {
            EXPECT_EQ(workbook::ReadAllWorksheets(path, read, message), -1);
            // The message names 10000 as the bound.
            EXPECT_NE(message.find("The workbook lists more than 10000 worksheets."), std::string::npos)
                << message;
        }
    }
}

} // namespace
