/*
 * Checks that error points are gathered from Kendrick peak arrays, written as CSV text and saved
 * to disk. ThreePoints builds the shared input. Each test collects points with CollectErrorPoints
 * and passes them to ErrorCsvText, or lets SaveErrorCsv do both and then compares the file with
 * that same text.
 */
#include "analysis/petro/error_plots.h"

#include "petro_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so the comparison sees the bytes exactly as they were written.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The third odd peak, with class "," and an empty composition, is expected to give no point, so
// four peaks yield three points, odd ones first.
KendrickArrays ThreePoints() {
    KendrickArrays a;
    a.odd = {petro_fixture::Peak(0, 300.123456789, 12.5, ",N1 ", 6, {20, 30, 1}),
             petro_fixture::Peak(1, 301.0, 3, ",N1 13C1 ", 6, {19, 30, 1, 0, 0, 0, 1}, -1),
             petro_fixture::Peak(2, 302.0, 4, ",", 0, {}, 0)};
    a.even = {petro_fixture::Peak(0, 250.5, 7.25, ",HC", 4, {18, 20})};
    a.odd[0].ppm_error = -0.1234567;
    a.odd[1].ppm_error = 0.5;
    a.even[0].ppm_error = 1.25;
    return a;
}

TEST(ErrorPlots, PointsOfAssignedAndIsotopePeaksOddFirst) {
    const ErrorPoints mass = CollectErrorPoints(ThreePoints(), ErrorPlotKind::Mass);
    EXPECT_EQ(mass.x, (std::vector<double>{300.123456789, 301.0, 250.5}));
    EXPECT_EQ(mass.y, (std::vector<double>{-0.1234567, 0.5, 1.25}));
    const ErrorPoints sn = CollectErrorPoints(ThreePoints(), ErrorPlotKind::SignalToNoise);
    // For the signal-to-noise kind only x changes, taking the Peak's third argument; y stays the
    // ppm error.
    EXPECT_EQ(sn.x, (std::vector<double>{12.5, 3.0, 7.25}));
}

TEST(ErrorPlots, CsvLinesInTheSavedLayout) {
    const KendrickArrays a = ThreePoints();
    // Each value has six decimals, rounded: 300.123456789 gives 300.123457 and -0.1234567 gives
    // -0.123457.
    EXPECT_EQ(ErrorCsvText(CollectErrorPoints(a, ErrorPlotKind::Mass), ErrorPlotKind::Mass),
              "Mass to charge, ppm error\n"
              "300.123457, -0.123457\n"
              "301.000000, 0.500000\n"
              "250.500000, 1.250000\n");
    EXPECT_EQ(ErrorCsvText(CollectErrorPoints(a, ErrorPlotKind::SignalToNoise), ErrorPlotKind::SignalToNoise),
              "Signal to noise, ppm error\n"
              "12.500000, -0.123457\n"
              "3.000000, 0.500000\n"
              "7.250000, 1.250000\n");
    EXPECT_EQ(ErrorCsvText({}, ErrorPlotKind::Mass), "Mass to charge, ppm error\n");
    const ErrorPoints huge{{1e300}, {0}};
    // The expected size is 26 header bytes, plus the 301 integer digits of 1e300, plus ".000000"
    // (7), plus ", 0.000000" and a newline (11).
    EXPECT_EQ(ErrorCsvText(huge, ErrorPlotKind::Mass).size(), 26u + 301u + 7u + 11u) << "nothing cut";
}

TEST(ErrorPlots, SaveReplacesAFileAndReportsOneItCannotWrite) {
    const fs::path dir = fs::temp_directory_path() / ("petro_error_csv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "errors.csv";
    // A 5000-byte file, longer than the CSV, shows that saving truncates the old contents rather
    // than writing over their start.
    std::ofstream(file) << std::string(5000, 'x');
    std::string error;
    ASSERT_EQ(SaveErrorCsv(file.string(), ThreePoints(), ErrorPlotKind::Mass, error), 0);
    EXPECT_EQ(ReadFile(file),
              ErrorCsvText(CollectErrorPoints(ThreePoints(), ErrorPlotKind::Mass), ErrorPlotKind::Mass));
    // A missing directory makes the save return -1, with an error text naming the file.
    EXPECT_EQ(SaveErrorCsv((dir / "missing" / "e.csv").string(), ThreePoints(), ErrorPlotKind::Mass, error),
              -1);
    EXPECT_NE(error.find("e.csv"), std::string::npos);
    fs::remove_all(dir);
}

} // namespace
