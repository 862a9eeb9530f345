/*
 * Checks the header-text helpers that find keys and parse numbers, the split of a first-order term
 * into mantissa and decimal exponent, and the line reader Get_Next_Line.
 */
#include "analysis/data/header_text.h"
#include "analysis/data/next_line.h"
#include "analysis/data/quarn_header.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(HeaderText, ValuesAfterKeys) {
    // The no-case search finds the key after the 3-character "xx " prefix and returns the index
    // just past it: 3 + 12 = 15. The case-sensitive search finds nothing.
    EXPECT_EQ(findKeyNoCase("xx DATA POINTS: 12", "Data Points:"), 15u);
    EXPECT_EQ(findKeyCase("xx DATA POINTS: 12", "Data Points:"), std::string_view::npos);
    EXPECT_EQ(parseInt("  -42abc"), -42);
    // A value too large for int saturates at 2147483647 and is not refused.
    EXPECT_EQ(parseInt("99999999999"), 2147483647);
    EXPECT_FALSE(parseInt("abc"));
    EXPECT_EQ(parseReal(" +1.5e3 Hz"), 1500.0);
    EXPECT_EQ(parseReal("-.25"), -0.25);
    EXPECT_FALSE(parseReal("nan"));
    EXPECT_FALSE(parseReal("inf"));
    EXPECT_FALSE(parseReal(""));
    EXPECT_EQ(leadingInt("   650000.9"), 650000);
    EXPECT_EQ(leadingInt("x"), 0);
    // truncateToInt cuts toward zero and saturates. roundToInt takes halves away from zero, so
    // -2.5 gives -3.
    EXPECT_EQ(truncateToInt(-2.9), -2);
    EXPECT_EQ(truncateToInt(1e20), 2147483647);
    EXPECT_EQ(roundToInt(-2.5), -3);
}

TEST(HeaderText, FirstOrderTermSplitsIntoMantissaAndExponent) {
    double m = 0;
    int e = 0;
    splitFirstOrder(0.00123, m, e);
    EXPECT_EQ(e, -3);
    EXPECT_DOUBLE_EQ(m, 1.23);
    splitFirstOrder(-4500, m, e);
    EXPECT_EQ(e, 3);
    EXPECT_DOUBLE_EQ(m, -4.5);
    splitFirstOrder(0, m, e);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(m, 0);
}

TEST(NextLine, SkipsEmptyLinesAndFlagsOverlongOnes) {
    const std::string exact(255, 'e');
    // Two empty lines come first, then lines of 5, 255 and 256 characters with mixed CRLF and LF
    // endings. 255 is the longest line that is accepted.
    const std::string text = "\r\n\nfirst\r\n" + exact + "\r\n" + std::string(256, 'l') + "\nlast";
    std::istringstream f(text);
    std::string line;
    EXPECT_EQ(Get_Next_Line(f, line), 5);
    EXPECT_EQ(line, "first");
    EXPECT_EQ(Get_Next_Line(f, line), 255);
    // The 256-character line is flagged as too long, but its first 255 characters are still kept
    // in line.
    EXPECT_EQ(Get_Next_Line(f, line), LINE_TOO_LONG);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(Get_Next_Line(f, line), 4) << "the reader stays in step after a long line";
    EXPECT_EQ(line, "last");
    EXPECT_EQ(Get_Next_Line(f, line), LINE_END_OF_FILE);
}

} // namespace
