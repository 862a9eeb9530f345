// The averagine table: its generator against the isotopologue calculator, the reader's
// failures, and the distribution of one ion interpolated between the table's rows.
#include "analysis/formula/isotopologues.h"
#include "analysis/tools/averagine/averagine_generator.h"
#include "analysis/tools/thrash/averagine.h"
#include "tests/support/cluster_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Records of the isotopologue calculator for a composition at the IUPAC representative
// abundances. Oxygen's three isotopes go into the calculator's four-isotope form with 18O as two
// halves of the same mass and offset: their multinomial, summed by offset, is oxygen's.
IsotopeArray IupacRecords(const AveragineComposition& c) {
    const auto record = [](const char* name, int atoms, std::vector<IsotopeNode> isotopes) {
        IsotopeElementRecord r;
        r.name = name;
        r.atoms = atoms;
        r.isotopes = static_cast<int>(isotopes.size());
        r.records = 5;
        r.isotope_list = std::move(isotopes);
        return r;
    };
    return {record("Carbon", c.carbon, {{12.0, 0.9893, 0}, {13.0033548, 0.0107, 1}}),
            record("Hydrogen", c.hydrogen, {{1.0078250, 0.999885, 0}, {2.0141018, 0.000115, 1}}),
            record("Nitrogen", c.nitrogen, {{14.0030740, 0.99636, 0}, {15.0001089, 0.00364, 1}}),
            record("Oxygen", c.oxygen,
                   {{15.9949146, 0.99757, 0},
                    {16.9991317, 0.00038, 1},
                    {17.9991596, 0.001025, 2},
                    {17.9991596, 0.001025, 2}}),
            record("Sulfur", c.sulfur,
                   {{31.9720711, 0.9499, 0},
                    {32.9714589, 0.0075, 1},
                    {33.9678669, 0.0425, 2},
                    {35.9670808, 0.0001, 4}})};
}

// The generator's pattern of averagine against the calculator's own combination of the five
// elements' isotopologues (CalculatePattern) at the same abundances, peak by peak.
TEST(AveragineGenerator, AgreesWithTheCalculatorsPatternAtIupacAbundances) {
    for (const double mass : {2000.0, 12000.0}) {
        const AveragineComposition c = AveragineAtoms(mass);
        IsotopeArray records = IupacRecords(c);
        CalculateIsotope(records, 5, 1e-9);
        std::vector<FinalIsotopePeak> final;
        CalculatePattern(records, 5, 1e-9, final);
        const std::vector<double> pattern = NominalIsotopePattern(c, 40);
        double top = 0, topFinal = 0;
        for (const FinalIsotopePeak& peak : final)
            topFinal = std::max(topFinal, peak.probability);
        top = *std::max_element(pattern.begin(), pattern.end());
        int compared = 0;
        for (const FinalIsotopePeak& peak : final) {
            if (peak.offset < 40 && peak.probability > 0.01 * topFinal) {
                EXPECT_NEAR(pattern[static_cast<std::size_t>(peak.offset)] / top, peak.probability / topFinal,
                            1e-5)
                    << mass << " Da, offset " << peak.offset;
                ++compared;
            }
        }
        EXPECT_GE(compared, mass > 5000 ? 10 : 4) << mass;
    }
}

// Each row's mean isotope index is that of averagine at 13C 1.07 %: the sum over the elements
// of atoms x the mean heavy offset of one atom. A table at the calculator's 13C 1.10 % lies
// 0.39 isotopes above it at 25 kDa and 0.94 at 60 kDa, and puts natural proteins' monoisotopic
// peaks an isotope low.
TEST(AveragineGenerator, ShippedRowsHaveTheMeanOfAveragineAtNaturalAbundance) {
    const AveragineTable table = ShippedAveragineTable();
    for (const int r : {19, 49, 69, 99, 119}) { // 10, 25, 35, 50 and 60 kDa
        const AveragineComposition c = AveragineAtoms((r + 1) * 500.0);
        const double expected = c.carbon * 0.0107 + c.hydrogen * 0.000115 + c.nitrogen * 0.00364 +
                                c.oxygen * (0.00038 + 2 * 0.00205) +
                                c.sulfur * (0.0075 + 2 * 0.0425 + 4 * 0.0001);
        double sum = 0, weighted = 0;
        for (int j = 0; j < kDistributionSize; ++j) {
            sum += table.at(r, j);
            weighted += j * table.at(r, j);
        }
        EXPECT_NEAR(weighted / sum, expected, 0.002) << (r + 1) * 500 << " Da";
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
    distrib_calculation(MzOf(75000), 1, v, DISTRIB_NONE, table, {}, 1); // row 149 alone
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

// Heavy proteins: the list's most abundant peak and its mean isotope where the averagine
// composition of the same mass puts them, inside the table and beyond its last row (75 kDa),
// where the last row alone put 80 kDa clusters three isotopes low and 100 kDa ones fifteen.
TEST(DistributionShipped, HeavyProteinsPeakWhereTheirAveraginePeaks) {
    const AveragineTable table = ShippedAveragineTable();
    for (const double mass : {56000.0, 67000.0, 74800.0, 76000.0, 80000.0, 90000.0, 100000.0}) {
        const std::vector<double> own = NominalIsotopePattern(AveragineAtoms(mass), 100);
        double sum = 0, weighted = 0;
        for (int k = 0; k < 100; ++k) {
            sum += own[static_cast<std::size_t>(k)];
            weighted += k * own[static_cast<std::size_t>(k)];
        }
        const int ownTop = static_cast<int>(std::max_element(own.begin(), own.end()) - own.begin());
        double v[kDistributionSize];
        const int top = static_cast<int>(
            distrib_calculation(mass / 40 + kProtonMass, 40, v, DISTRIB_MOST_ABUNDANT, table, {}, 1));
        double listSum = 0, listWeighted = 0;
        for (int k = 0; k < DistributionLength(v); ++k) {
            listSum += v[k];
            listWeighted += k * v[k];
        }
        EXPECT_LE(std::abs(top - ownTop), 1) << mass;
        EXPECT_NEAR(listWeighted / listSum, weighted / sum, 0.5) << mass;
    }
}

} // namespace
