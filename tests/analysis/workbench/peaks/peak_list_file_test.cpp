/*
 * Checks the text peak-list file: its header, both column layouts to the character, the column
 * offsets a reader depends on, the handling of zero divisors, and the path chosen beside a data
 * file. Each test builds a record whose m/z is 1e8 divided by the point index and formats it with
 * the shared settings. It then compares the whole output, or single lines split out by lines().
 */
#include "analysis/workbench/peaks/peak_list_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One point per hertz and m/z = 1e8 / f, so an apex at point 200000 is m/z 500 at 200 kHz.
SpectrumRecord linearRecord(const std::vector<PeakEntry>& peaks) {
    SpectrumRecord r;
    // Equal point count and bandwidth give one point per hertz, so with cal_a 1e8 and cal_b 0,
    // point 250000 is m/z 400.
    r.point_count = 1000000;
    r.bandwidth = 1000000;
    r.cal_a = 1e8;
    r.cal_b = 0;
    r.peaks = peaks;
    // peak_count is set from the vector so the two always agree.
    r.peak_count = static_cast<int>(peaks.size());
    return r;
}

PeakEntry peakAt(double apex, double height, double fwhm, double sn = 0) {
    PeakEntry p;
    p.apex = apex;
    p.height = height;
    p.fwhm = fwhm;
    p.sn = sn;
    return p;
}

PeakListFileSettings settings() {
    PeakListFileSettings s;
    s.searchLowMz = 300;
    s.searchHighMz = 600;
    s.noiseThreshold = 5;
    s.peakThreshold = 20;
    s.mzDecimals = 4;
    // With scale 2 the Scaled Abundance column doubles each height: 1000 becomes 2000.0000000 and
    // 250 becomes 500.0000000.
    s.scale = 2;
    // The Peak Height column shows the height divided by this base: 1000 gives 100.0000 and 1234.5
    // gives 123.45.
    s.percentBase = 10; // spectrum maximum 1000
    return s;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the empty piece after the final newline, so each text line gives one entry and
    // index 8 is the first peak row after eight header lines.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

// The peak array runs from high to low m/z (as the search leaves it); the file lists it upwards.
TEST(PeakListFile, BothLayoutsToTheCharacter) {
    const SpectrumRecord r =
        linearRecord({peakAt(200000, 1000, 0.005, 42.126), peakAt(250000, 250, 0.004, 7.5)});
    // The centre of mass weights m/z by height: (500·1000 + 400·250) / 1250 = 480. Resolving power
    // is m/z over fwhm: 500 / 0.005 and 400 / 0.004 both give 100000.
    EXPECT_EQ(
        FormatPeakListFile(r, settings(), false),
        "There were 2 Peaks found from m/z=   300.00    to m/z=   600.00.\n"
        "POSITIVE ION MODE\n"
        "Noise threshold: 5.000000        Peak threshold: 20.000000\n"
        "\n"
        "Center of Mass for the Assigned Window is   480.0000\n"
        "\n"
        "  Peak Location    Peak Height      Scaled Abundance          Resolving Power         Frequency\n"
        "\n"
        "   400.0000         25.0000          500.0000000                  100000          250000.000000\n"
        "   500.0000        100.0000         2000.0000000                  100000          200000.000000\n");
    // Passing true adds an S/N column rounded to two decimals (42.126 gives 42.13) and widens the
    // gap before the frequency by two spaces.
    EXPECT_EQ(
        FormatPeakListFile(r, settings(), true),
        "There were 2 Peaks found from m/z=   300.00    to m/z=   600.00.\n"
        "POSITIVE ION MODE\n"
        "Noise threshold: 5.000000        Peak threshold: 20.000000\n"
        "\n"
        "Center of Mass for the Assigned Window is   480.0000\n"
        "\n"
        "  Peak Location    Peak Height      Scaled Abundance          Resolving Power         Frequency"
        "            S/N\n"
        "\n"
        "   400.0000         25.0000          500.0000000                  100000            250000.000000"
        "          7.50\n"
        "   500.0000        100.0000         2000.0000000                  100000            200000.000000"
        "         42.13\n");
}

TEST(PeakListFile, HeaderFollowsIonModeAndDetectionDelay) {
    SpectrumRecord r = linearRecord({peakAt(200000, 1, 0.01)});
    // A negative trap voltage selects the negative-ion line.
    r.trap_voltage = -1;
    // With a delay of 0.25 the fourth line, blank in the layout test, reports the delay in
    // seconds.
    r.detection_delay = 0.25;
    const std::vector<std::string> l = lines(FormatPeakListFile(r, settings(), false));
    EXPECT_EQ(l[1], "NEGATIVE ION MODE");
    EXPECT_EQ(l[3], "Data Detected at (seconds): 0.250000");
}

// The peak-list reader takes m/z, height, resolving power and frequency from characters 0, 17,
// 52 and 72 of each row, skipping blanks; the rows must hold them there.
TEST(PeakListFile, RowsHoldTheirColumnsWhereTheReaderLooks) {
    PeakListFileSettings s = settings();
    s.mzDecimals = 5;
    // Expected values: height 1234.5 / 10 = 123.45, and resolving power 1000 / 0.1 = 10000.
    const SpectrumRecord r = linearRecord({peakAt(100000, 1234.5, 0.1)}); // m/z 1000, 100 kHz
    const std::vector<std::string> l = lines(FormatPeakListFile(r, s, false));
    const std::string& row = l.at(8);
    EXPECT_DOUBLE_EQ(std::strtod(row.c_str(), nullptr), 1000.0);
    EXPECT_DOUBLE_EQ(std::strtod(row.c_str() + 17, nullptr), 123.45);
    EXPECT_EQ(std::strtol(row.c_str() + 52, nullptr, 10), 10000);
    EXPECT_DOUBLE_EQ(std::strtod(row.c_str() + 72, nullptr), 100000.0);
}

TEST(PeakListFile, MzFieldCarriesThePrecision) {
    // The apex is placed so the m/z is 301.14123; with four decimals the field is 11 characters
    // wide and ends in 301.1412.
    SpectrumRecord r = linearRecord({peakAt(1e8 / 301.14123, 1, 0.01)});
    const std::vector<std::string> l = lines(FormatPeakListFile(r, settings(), false));
    EXPECT_EQ(l.at(8).substr(0, 11), "   301.1412");
}

// Zero divisors give 0 instead of a crash or an undefined cast.
TEST(PeakListFile, ZeroDivisorsGiveZero) {
    EXPECT_EQ(PeakHeightPercentBase(false, 0, 50), 0.0); // 50 / 100 in whole numbers
    EXPECT_EQ(PeakHeightPercentBase(false, 0, 250), 2.0);
    EXPECT_EQ(PeakHeightPercentBase(true, 500, 250), 5.0);
    EXPECT_EQ(PeakResolvingPower(500, 0), 0);
    // 500 / 1e-300 is far beyond the int range, and this also gives 0.
    EXPECT_EQ(PeakResolvingPower(500, 1e-300), 0);
    EXPECT_EQ(PeakResolvingPower(500, 0.004), 125000);

    // With a zero percent base, a zero height and a zero fwhm, the centre of mass has no weight
    // and the resolving power has no width. Every column still prints as 0.
    PeakListFileSettings s = settings();
    s.percentBase = 0;
    const SpectrumRecord r = linearRecord({peakAt(200000, 0, 0)});
    EXPECT_EQ(PeakCentreOfMass(r), 0.0);
    const std::vector<std::string> l = lines(FormatPeakListFile(r, s, false));
    EXPECT_EQ(l.at(4), "Center of Mass for the Assigned Window is     0.0000");
    EXPECT_EQ(
        l.at(8),
        "   500.0000          0.0000            0.0000000                       0          200000.000000");
}

TEST(PeakListFile, PathBesideReplacesTheNameEnd) {
    const struct {
        const char* data;
        const char* pks;
    } cases[] = {
        {"/data/run1.dat", "/data/run1.pks"},
        {"/data/sample", "/data/sa.pks"},   // no extension: four characters all the same
        {"/data.old/ab", "/data.old/.pks"}, // never into the folder
        {"run1.dat", "run1.pks"},
    };
    // Only the last four characters of the final name are replaced by .pks. A name of two
    // characters is replaced whole, and the folder is left intact.
    for (const auto& c : cases)
        EXPECT_EQ(PeakListPathBeside(c.data), c.pks) << c.data;
}
