/*
 * Checks the text form of an HDX target and of the HDX report. A target is written as one
 * comma-separated line of padded fields and parsed back, with absent terminal counts as blank
 * fields. The report is a header built from one target's m/z range, charges and tolerance, then
 * one comma-separated line per result row. SaveHdxReportFile writes that same text to a file, and
 * returns -1 with the path in its message when it cannot.
 */
#include "analysis/batch/hdx_report.h"
#include "analysis/batch/hdx_target.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TEST(HdxTargetLine, FormatAndReadBack) {
    // Fields in order: min and max m/z, min and max charge, tolerance, the two terminal counts and
    // the label, which is written last and read back whole even though it holds a comma.
    HdxTarget t{400.12345, 401.5, 2, 3, 0.5, 1, 1, "PEP, TIDE"};
    const std::string line = HdxTargetLine(t);
    // m/z is written with four decimals, so 400.12345 appears as 400.1234, and that is also the
    // value parsed back.
    EXPECT_EQ(line,
              "            400.1234,             401.5000,                2,                3,   "
              "              0.50,                   1,               1,                      PEP, TIDE");
    HdxTarget back;
    ASSERT_TRUE(ParseHdxTargetLine(line, back));
    EXPECT_DOUBLE_EQ(back.minMz, 400.1234);
    EXPECT_DOUBLE_EQ(back.maxMz, 401.5);
    EXPECT_EQ(back.minCharge, 2);
    EXPECT_EQ(back.maxCharge, 3);
    EXPECT_DOUBLE_EQ(back.tolerance, 0.5);
    EXPECT_EQ(back.label, "PEP, TIDE");
    // Terminal counts a target does not have are blank fields, read back as none.
    t.nTerm.reset();
    t.cTerm.reset();
    ASSERT_TRUE(ParseHdxTargetLine(HdxTargetLine(t), back));
    EXPECT_FALSE(back.nTerm.has_value());
    EXPECT_FALSE(back.cTerm.has_value());
    EXPECT_EQ(back.label, "PEP, TIDE");
    // Too few fields, or text in a number field, make the parse fail.
    EXPECT_FALSE(ParseHdxTargetLine("1,2,3", back));
    EXPECT_FALSE(ParseHdxTargetLine("a,2,3,4,5,6,7,x", back));
}

TEST(HdxReport, HeaderLinesAndRowsWrittenInPlace) {
    // The range sentence reads from the lower to the upper bound, whichever way round the target is.
    HdxTarget t{812.5, 800.25, 4, 2, 1.5, 1, 1, " "};
    const std::string expected =
        "QUARN HDX Report v 3.20\n\n"
        "Peaklist were analyzed from 800.25 m/z to 812.50 m/z with a charge state of 2 to 4.\n\n"
        "Mass tolerance selected for this calculation was +/- 1.50% of (1.006174922/Z) m/z "
        "for each occurence of Z\n\n"
        "Filename,Time,Scans Searched,HDX1,HDX2,HDX3,Average HDX,SD,Charge,Neutral Mass\n\n";
    // With no rows a single extra newline ends the text; with one row, the row follows the header
    // and then two newlines.
    EXPECT_EQ(FormatHdxReport(t, {}), expected + "\n");
    HdxResultRow row = {"a", "1", "1-12", "0.1", "0.2", "0.3", "0.2", "0.1", "2", "1600.5"};
    EXPECT_EQ(FormatHdxReport(t, {row}), expected + "a,1,1-12,0.1,0.2,0.3,0.2,0.1,2,1600.5\n\n");

    ScratchDir dir;
    std::string message;
    ASSERT_EQ(SaveHdxReportFile((dir / "r.csv").string(), t, {}, message), 0);
    EXPECT_EQ(fileBytes(dir / "r.csv"), expected + "\n");
    // A missing parent folder is not created: saving fails with -1 and the message holds the path.
    EXPECT_EQ(SaveHdxReportFile((dir / "no" / "r.csv").string(), t, {}, message), -1);
    EXPECT_NE(message.find("no/r.csv"), std::string::npos);
}

} // namespace
