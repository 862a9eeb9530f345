/*
 * Checks text::format, which fills %f, %i and %s markers from a list of values, with %% giving a
 * literal percent sign. Also checks text::findText with an optional start offset and case choice,
 * and equalsIgnoreCase.
 */
#include "platform/text/find_text.h"
#include "platform/text/number_format.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// In the options, p sets the digits after the point. e switches to exponent form, and e3 gives a
// three-digit exponent (1.23e+002). w pads on the left to a minimum width, so w4 leaves the longer
// "1.500000" whole. %i drops the fraction of 42.9.
TEST(NumberFormat, RunTimeNotation) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"%f", 3.14159265, "3.141593"},
        {"%f[p4]", 3.14159265, "3.1416"},
        {"%f[p0]", 2.5, "2"},
        {"%f[p6]", -0.0000004, "-0.000000"},
        {"%f[e]", 123.456, "1.234560e+02"},
        {"%f[ep6]", 0.00025, "2.500000e-04"},
        {"%f[e3p2]", 123.456, "1.23e+002"},
        {"%f[p4w10]", 3.14159, "    3.1416"},
        {"%f[w4]", 1.5, "1.500000"},
        {"%f[b4]", 1.5, "1.500000"},
        {"%i", 42.9, "42"},
        {"%i[w5]", -7, "   -7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::format(c.pattern, {c.value}), c.expected) << c.pattern;
}

TEST(NumberFormat, WholeRowsAndErrors) {
    EXPECT_EQ(text::format("%f[ep6],%f[p3]\n", {0.5e-6, 12.0}), "5.000000e-07,12.000\n");
    EXPECT_EQ(text::format("%i %s 100%%", {3, "peaks"}), "3 peaks 100%");
    // A row format built by formatting a template first.
    const std::string row = text::format("%%f[p%iw9]", {2});
    EXPECT_EQ(row, "%f[p2w9]");
    EXPECT_EQ(text::format(row, {1234.567}), "  1234.57");
    // Too few values, or a string where %f needs a number, throws invalid_argument.
    EXPECT_THROW(text::format("%f %f", {1.0}), std::invalid_argument);
    EXPECT_THROW(text::format("%f", {"text"}), std::invalid_argument);
}

TEST(FindText, CaseSensitiveAndInsensitive) {
    EXPECT_EQ(text::findText("Detection BW: 5", "BW:", true), 10);
    EXPECT_EQ(text::findText("quarn data file v3.0", "QUARN Data File", false), 0);
    EXPECT_EQ(text::findText("quarn data file v3.0", "QUARN Data File", true), -1);
    EXPECT_EQ(text::findText("Real Data:", "Data:", true), 5);
    // Starting at offset 1 skips the first "abc". A start past the end gives -1, while an empty
    // needle at offset 3 is found at 3.
    EXPECT_EQ(text::findText("abcabc", "abc", true, 1), 3);
    EXPECT_EQ(text::findText("abc", "abc", true, 4), -1);
    EXPECT_EQ(text::findText("abc", "", true, 3), 3);
    EXPECT_TRUE(text::equalsIgnoreCase("Storage Type:", "STORAGE type:"));
}

} // namespace
