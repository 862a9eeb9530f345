/*
 * Checks reading, saving and CSV export of calibration references. ReadCalibrationReferences takes
 * the leading number of each usable line from a stream, up to a capacity.
 * FormatCalibrationReferences writes each row's theoretical m/z back in a form that reader
 * accepts. FormatCalibrationTableCsv writes the whole table with a fixed header.
 */
#include "analysis/workbench/calibration/calibration_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

TEST(CalibrationReferences, ReadsTheFirstNumberOfEachTakenLine) {
    // Only three values survive this input. Comment and section lines are skipped, as are "12", a
    // zero, a line starting with text and a lone "-". Leading spaces or tabs and CR line ends are
    // accepted, and "1e3" reads as 1000.
    std::istringstream in("; Calibration file for Quarn analysis\r\n"
                          "[section]\n"
                          "   524.26539  lock mass\n"
                          "12\n"        // two characters
                          "0.0\n"       // zero
                          "abc 300.1\n" // no number first
                          "-\n"
                          "1e3\n"
                          "\t622.0289\r\n");
    EXPECT_EQ(ReadCalibrationReferences(in, 100), (std::vector<double>{524.26539, 1000.0, 622.0289}));
}

TEST(CalibrationReferences, KeepsOnlyTheFirstCapacity) {
    std::istringstream in("100.5\n200.5\n300.5\n");
    EXPECT_EQ(ReadCalibrationReferences(in, 2), (std::vector<double>{100.5, 200.5}));
    // This builds a 300-character line that starts with 400.25. Both it and the next line must
    // still be read, so an overlong line neither loses its number nor swallows the following line.
    std::string longLine(300, ' ');
    longLine.replace(0, 6, "400.25");
    std::istringstream tooLong(longLine + "\n500.5\n");
    EXPECT_EQ(ReadCalibrationReferences(tooLong, 10), (std::vector<double>{400.25, 500.5}));
}

TEST(CalibrationReferences, SaveAndCsvLayouts) {
    std::vector<CalibrantRow> rows(2);
    rows[0] = {3, 200000.5, 500.25, 500.2501, 0.19990005, 1500, 75, 12.5};
    rows[1].number = 9;
    rows[1].frequency = 150000;
    rows[1].measured = 666.7;
    const std::string ref = FormatCalibrationReferences(rows);
    // The second row's zero theoretical value is written as 0.000000. Reading it back drops that
    // zero.
    EXPECT_EQ(ref, "; Calibration file for Quarn analysis\n500.250000\n0.000000\n");
    std::istringstream back(ref);
    EXPECT_EQ(ReadCalibrationReferences(back, 100), std::vector<double>{500.25});
    // The second row has no errorPpm, so its Error(ppm) cell is left empty.
    EXPECT_EQ(FormatCalibrationTableCsv(rows),
              "Calibration results from Quarn analysis\n"
              "Number, Frequency, Theoretical, Measured, Error(ppm), Scaled Abun, Relative Abun, S/N\n"
              "3, 200000.500000, 500.250000, 500.250100, 0.199900, 1500.000000, 75.000000, 12.500000\n"
              "9, 150000.000000, 0.000000, 666.700000, , 0.000000, 0.000000, 0.000000\n");

    // A huge abundance is written whole, not cut at a fixed buffer's length.
    rows.resize(1);
    rows[0].scaledAbundance = 1e70;
    char whole[128];
    std::snprintf(whole, sizeof whole, "%f", 1e70); // 78 characters
    EXPECT_NE(FormatCalibrationTableCsv(rows).find(std::string(", ") + whole + ", "), std::string::npos);
}
