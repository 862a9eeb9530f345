// The averagine table: its generator against the isotopologue calculator, the reader's
// failures, and the distribution of one ion interpolated between the table's rows.
#include "analysis/formula/isotopologues.h"
#include "analysis/tools/averagine/averagine_generator.h"
#include "analysis/tools/thrash/averagine.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(AveragineGenerator, ScalesTheCompositionToTheMass) {
    const AveragineComposition c = AveragineAtoms(1111.254); // ten averagine units
    EXPECT_EQ(c.carbon, 49);
    EXPECT_EQ(c.hydrogen, 78);
    EXPECT_EQ(c.nitrogen, 14);
    EXPECT_EQ(c.oxygen, 15);
    EXPECT_EQ(c.sulfur, 0);
}

// For carbon, hydrogen and sulfur alone the nominal pattern must equal the calculator's full
// isotopologue merge summed by offset.
TEST(AveragineGenerator, AgreesWithTheFullIsotopologueMerge) {
    IsotopeArray records;
    BuildIsotopes(3, 20, 30, 2, records);
    CalculateIsotope(records, 3, 1e-12);
    std::vector<IsotopeCombination> combinations;
    int count = 0;
    std::vector<FinalIsotopePeak> final;
    MergeMultElements(records, 3, combinations, count);
    CalculateResults(combinations, count, 3, 1e-12, final);
    const std::vector<double> pattern = NominalIsotopePattern({20, 30, 0, 0, 2}, 10);
    for (const FinalIsotopePeak& peak : final) {
        if (peak.offset < 10 && peak.probability > 1e-6) {
            EXPECT_NEAR(pattern[static_cast<std::size_t>(peak.offset)], peak.probability, 1e-9)
                << peak.offset;
        }
    }
}

// The shipped file is the generator's output (a light, a middle and the heaviest row, and the
// row count).
TEST(AveragineGenerator, ShippedTableIsTheGeneratorsOutput) {
    std::ifstream shipped(std::string(VANTORIX_FIXTURES) +
                          "/../../analysis/data-files/averagine_lookup2.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(shipped, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 150u);
    for (int r : {0, 39, 149})
        EXPECT_EQ(lines[static_cast<std::size_t>(r)], AveragineTableRow(r)) << r;
}

struct TempDir {
    fs::path path = fs::temp_directory_path() / ("averagine_test_" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

TEST(AveragineTable, MissingFileIsReportedAndTheTableKept) {
    AveragineTable t;
    t.at(3, 4) = 0.5;
    EXPECT_EQ(ReadAveragineTable("/nonexistent/averagine_lookup2.txt", t), -1);
    EXPECT_EQ(t.at(3, 4), 0.5);
}

TEST(AveragineTable, DamagedFilesAreRefusedNamingTheRow) {
    const TempDir dir;
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"2 100 50\n", "row 2"},               // fewer than 150 rows
        {"101 100\n", "row 1"},                // count above 100
        {"-1\n", "row 1"},                     // negative count
        {"3 100 abc 4\n", "value 2 of row 1"}, // not a number
    };
    for (const auto& c : cases) {
        AveragineTable t;
        t.at(0, 0) = 0.25;
        std::string message;
        EXPECT_EQ(ReadAveragineTable(dir.write("bad.txt", c.text), t, &message), -2) << c.text;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(t.at(0, 0), 0.25);
    }
}

TEST(AveragineTable, FoundBesideTheProgramBeforeTheWorkingDirectory) {
    const TempDir dir;
    dir.write(kAveragineFileName, "0\n");
    EXPECT_EQ(AveragineTablePath(dir.path.string()), (dir.path / kAveragineFileName).string());
    EXPECT_EQ(AveragineTablePath((dir.path / "nothing").string()),
              (dir.path / "nothing" / kAveragineFileName).string());
}

class Distribution : public ::testing::Test {
protected:
    AveragineTable table;
    void SetUp() override {
        // Row r: a marker at index r % 100 and a plateau before it, so mixing shows.
        for (int r = 0; r < kAveragineRows; ++r) {
            table.at(r, 0) = 1.0;
            table.at(r, 1) = 0.5 + r * 0.001;
            table.at(r, 2) = 0.2;
        }
    }
    // m/z of a singly charged positive ion of neutral mass M.
    static double MzOf(double M) { return M + kProtonMass; }
};

TEST_F(Distribution, InterpolatesBetweenRows) {
    double v[kDistributionSize];
    distrib_calculation(MzOf(400), 1, v, DISTRIB_NONE, table, {}, 1); // below 500 Da: row 0
    EXPECT_DOUBLE_EQ(v[1], 0.5);
    distrib_calculation(MzOf(750), 1, v, DISTRIB_NONE, table, {}, 1); // rows 0 and 1 half and half
    EXPECT_NEAR(v[1], 0.5005, 1e-12);
    distrib_calculation(MzOf(80000), 1, v, DISTRIB_NONE, table, {}, 1); // row 149 alone
    EXPECT_NEAR(v[1], 0.649, 1e-12);
    // A negative ion of the same m/z is 2 x 1.00727 Da heavier.
    distrib_calculation(10000.0 + kProtonMass, 1, v, DISTRIB_NONE, table, {}, -1);
    EXPECT_NEAR(v[1], 0.5 + 0.001 * ((10000.0 + 2 * kProtonMass) / 500 - 1), 1e-12);
}

TEST_F(Distribution, KeepsEntriesAboveOnePercentOfTheRunningMaximum) {
    table.at(0, 0) = 0;
    table.at(0, 1) = 0;
    table.at(0, 2) = 0.3;
    table.at(0, 3) = 1.0;
    table.at(0, 4) = 0.0101;
    table.at(0, 5) = 0.01; // not above 1 %: the terminator
    table.at(0, 6) = 0.5;
    double v[kDistributionSize];
    EXPECT_EQ(distrib_calculation(MzOf(300), 1, v, DISTRIB_COUNT, table, {}, 1), 5);
    EXPECT_EQ(v[5], -1.0);
    EXPECT_EQ(v[6], 0.0);
    EXPECT_EQ(v[0], 0.0); // the leading zeros stay and count
    EXPECT_EQ(distrib_calculation(MzOf(300), 1, v, DISTRIB_MOST_ABUNDANT, table, {}, 1), 3);
}

TEST_F(Distribution, IsotopicMixtureKeepsTheShape) {
    ClusterModelSettings mix;
    mix.mix = 1;
    mix.ratio = 4;
    mix.offset = 3; // reset to 0 before use
    double plain[kDistributionSize], mixed[kDistributionSize];
    distrib_calculation(MzOf(300), 1, plain, DISTRIB_NONE, table, {}, 1);
    distrib_calculation(MzOf(300), 1, mixed, DISTRIB_NONE, table, mix, 1);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(mixed[j], plain[j] * 1.25, 1e-12);
}

TEST(DistributionShipped, HeavyIonsHaveTheirMostAbundantPeakWellAboveTheMonoisotopic) {
    const AveragineTable table = ShippedAveragineTable();
    double v[kDistributionSize];
    EXPECT_EQ(distrib_calculation(1000.0 + kProtonMass, 1, v, DISTRIB_MOST_ABUNDANT, table, {}, 1), 0);
    // About 0.0006 extra isotopes per Da: a 20 kDa protein peaks near +12.
    const int a = static_cast<int>(
        distrib_calculation(2000.0 + kProtonMass, 10, v, DISTRIB_MOST_ABUNDANT, table, {}, 1));
    EXPECT_GE(a, 10);
    EXPECT_LE(a, 13);
}

} // namespace
