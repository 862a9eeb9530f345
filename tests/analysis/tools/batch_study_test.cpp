// The batch study's grid, test masses, frequencies and its summary "finaloutput.csv".
#include "analysis/tools/transient/batch_study.h"

#include "analysis/data/quarn_reader.h"
#include "analysis/tools/transient/batch_run.h"
#include "analysis/workbench/processing/processing_settings.h"
#include "platform/runtime/popups.h"

#include "tests/support/file_bytes.h"
#include "tests/support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each dimension is picked by index into a fixed list, not by value: magnet index 3 gives "21T"
// and a 21 T field, damping index 2 gives "damp50", and sample index 0 gives "256KP" with 1 << 18
// = 262144 points. Two magnets by two charges make four experiments.
TEST(BatchStudy, GridNamesJoinTheDimensionsOutermostFirst) {
    GridChoice c;
    c.magnets = {0, 3};
    c.dampings = {2};
    c.modes = {0};
    c.samples = {0};
    c.spacings = {0};
    c.charges = {0, 2};
    c.ratios = {0};
    // Charge varies fastest and magnet slowest. e[1] differs from e[0] only in charge, and e[2] is
    // the first with the second magnet, so the order is that of nested loops with the magnet
    // outermost.
    const std::vector<Experiment> e = ExpandGrid(c);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].name, "7T_damp50_Magnitude_256KP_space01_charge0_ratio01");
    EXPECT_EQ(e[1].name, "7T_damp50_Magnitude_256KP_space01_charge2_ratio01");
    EXPECT_EQ(e[2].name, "21T_damp50_Magnitude_256KP_space01_charge0_ratio01");
    EXPECT_EQ(e[3].samples, 1 << 18);
    EXPECT_EQ(e[3].charge, 2);
    EXPECT_DOUBLE_EQ(e[3].magnet, 21);
    // Emptying any one dimension makes the product of the choice counts zero, so no experiment is
    // produced at all.
    GridChoice none = c;
    none.ratios.clear();
    EXPECT_TRUE(ExpandGrid(none).empty());
}

TEST(BatchStudy, TestMassesAndFrequencies) {
    // Masses start at the lower bound and step by the increment, whichever order the two bounds
    // come in. A mass is produced only while a whole increment still fits before the upper bound:
    // 400 to 410 gives 400 and 405, and 400 to 403 gives nothing. A zero increment gives an empty
    // list rather than endless steps.
    EXPECT_EQ(TestMasses(410, 400, 5), (std::vector<double>{400, 405}));
    EXPECT_TRUE(TestMasses(400, 403, 5).empty());
    EXPECT_TRUE(TestMasses(400, 410, 0).empty());
    const double a = MagnetCoefficient(7);
    EXPECT_DOUBLE_EQ(a, 7 / 6.512114795548e-8);
    const double f1 = BatchFrequency(a, 1, 400), f2 = BatchFrequency(a, 1, 400.001);
    EXPECT_GT(f1, f2); // the heavier ion turns slower
    // The law inverted: m/z = A/f + B·V/f².
    EXPECT_NEAR(a / f1 + kBatchCoefficientB / (f1 * f1), 400, 1e-9);
    // IonMz adds the charge times the constant and divides by the charge: (1000 + 2 × 1.007825032)
    // / 2 = 501.007825032. A charge of 0 returns the mass unchanged instead of dividing by zero.
    EXPECT_DOUBLE_EQ(IonMz(1000, 2), (1000 + 2 * 1.007825032) / 2);
    EXPECT_DOUBLE_EQ(IonMz(400, 0), 400);
    // The check returns an empty string when the study can run and a complete message otherwise.
    // Here 1.5 MHz exceeds the 1 MHz bandwidth, and the message prints the m/z to four decimals
    // and the frequency to one.
    EXPECT_EQ(CheckBatchFrequencies(1.0, 1.5e6, 0, 0, false, 1.0e6),
              "The m/z 1.0000 (1500000.0 Hz) lies outside the bandwidth (0 to 1000000.0 Hz).");
    EXPECT_EQ(CheckBatchFrequencies(400, f1, 400.001, f2, true, 1.0e6), "");
}

TEST(BatchStudy, PeakColumnsByPeakCount) {
    BatchResultRow two, one, none;
    // Each peak's last two values give the resolving figure as their quotient, 1000.5 / 0.002 =
    // 500250. The abundance ratio is the first abundance over the second, 10 / 5 = 2.
    FillBatchPeaks(two, {{400, 10, 1000.5, 0.002}, {400.001, 5, 1001.5, 0.004}});
    EXPECT_DOUBLE_EQ(two.figure1, 1000.5 / 0.002);
    EXPECT_DOUBLE_EQ(two.abundanceRatio, 2);
    // One peak leaves the second-ion columns at -1 and the ratio at 0. No peak puts -2 into the
    // first mass and the ratio, so the summary tells the two shortfalls apart.
    FillBatchPeaks(one, {{400, 10, 1000, 0.002}});
    EXPECT_EQ(one.mass2, -1);
    EXPECT_EQ(one.abundanceRatio, 0);
    FillBatchPeaks(none, {});
    EXPECT_EQ(none.mass1, -2);
    EXPECT_EQ(none.abundanceRatio, -2);
}

TEST(BatchStudy, SummaryHasTheHeadingAndOneLinePerTestMass) {
    BatchResultRow r;
    r.testMass = 400;
    r.spacing = 0.001;
    r.ratio = 0;
    r.magnet = 7;
    r.damping = 0.5;
    r.mode = 0;
    r.samples = 262144;
    // The single peak gives RP1 = 1000.25 / 0.0025 = 400100, and the absent second peak leaves
    // Mass2, Abun2 and RP2 at -1.
    FillBatchPeaks(r, {{400.0001, 12.5, 1000.25, 0.0025}});
    testsupport::ScratchDir dir;
    ASSERT_TRUE(WriteBatchSummary(dir.path().string(), {r, r}).ok());
    // Every value has six decimals except Mode and Points, which are integers. The space before
    // the comma after Mass2 is part of the expected bytes, because the comparison is byte-exact.
    const std::string line = "400.000000, 0.001000, 0.000000, 7.000000, 0.500000, 0, 262144, 400.000100, "
                             "12.500000, 400100.000000, -1.000000 , -1.000000, -1.000000, 0.000000\n";
    EXPECT_EQ(
        testsupport::fileBytes(dir / "finaloutput.csv"),
        "Testmass  Testspacing  Testratio  Magnet  Damping  Mode  Points  Mass1  Abun1  RP1  Mass2  Abun2  "
        "RP2 Exratio\n" +
            line + line);
}

} // namespace

namespace {

// Builds a study of exactly one experiment whose test masses are 400 and 405 at a 1 MHz bandwidth.
BatchStudyParams smallStudy(const std::string& dir) {
    BatchStudyParams p;
    p.directory = dir;
    p.bandwidth = 1.0e6;
    p.amplitude = 1.0;
    p.lowMass = 400;
    p.highMass = 410;
    p.massIncrement = 5;
    p.trapVoltage = 1;
    p.grid.magnets = {0};  // 7 T
    p.grid.dampings = {2}; // 50 %
    p.grid.modes = {0};    // magnitude
    p.grid.samples = {0};  // 256 K
    p.grid.spacings = {0}; // 1 mDa
    p.grid.charges = {0};
    p.grid.ratios = {0}; // one ion
    return p;
}

TEST(BatchStudyRun, OneExperimentGivesTwoDataFilesTheirPeakListsAndTheSummary) {
    ui::ScopedScriptedResponder popups;
    // processingSettings is global, so it is reset to defaults to keep this run independent of
    // what earlier tests left in it.
    processingSettings = ProcessingSettings{};
    testsupport::ScratchDir dir;
    std::vector<std::string> progress;
    BatchStudyHooks hooks;
    hooks.progress = [&](const std::string& s) { progress.push_back(s); };
    const BatchStudyOutcome out = RunBatchStudy(smallStudy(dir.path().string()), hooks);
    ASSERT_EQ(out.status, 0) << out.message;
    EXPECT_TRUE(out.problems.empty());
    EXPECT_EQ(out.massesDone, 2);
    const fs::path folder = dir / "7T_damp50_Magnitude_256KP_space01_charge0_ratio01";
    for (const char* name : {"400.000000.dat", "405.000000.dat", "400.000000.pks", "405.000000.pks"})
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_EQ(progress,
              (std::vector<std::string>{"7T_damp50_Magnitude_256KP_space01_charge0_ratio01: 400.000000",
                                        "7T_damp50_Magnitude_256KP_space01_charge0_ratio01: 405.000000"}));

    // The data file is a complete transient the reader takes.
    SpectrumRecord back;
    ASSERT_EQ(ReadQuarnFile((folder / "405.000000.dat").string(), back, false).status, 0);
    EXPECT_EQ(back.point_count, 1 << 18);

    // Two rows; one ion found per test mass at its m/z.
    std::ifstream csv(folder / "finaloutput.csv");
    std::string heading, line;
    std::getline(csv, heading);
    EXPECT_EQ(heading.substr(0, 8), "Testmass");
    std::vector<std::vector<double>> rows;
    while (std::getline(csv, line)) {
        std::vector<double> v;
        std::istringstream s(line);
        std::string field;
        while (std::getline(s, field, ','))
            v.push_back(std::stod(field));
        rows.push_back(v);
    }
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(rows[i].size(), 14u);
        const double mass = 400 + 5.0 * i;
        EXPECT_EQ(rows[i][0], mass);
        EXPECT_EQ(rows[i][3], 7);
        EXPECT_EQ(rows[i][6], 262144);
        EXPECT_NEAR(rows[i][7], mass, mass * 2e-6); // mass 1
        EXPECT_GT(rows[i][9], 0);                   // resolving figure
        EXPECT_EQ(rows[i][10], -1);                 // no second ion
        EXPECT_EQ(rows[i][13], 0);
    }
}

// Mass 1 of each row of an experiment's "finaloutput.csv".
std::vector<double> firstMasses(const fs::path& csv) {
    // Skips the heading, then reads eight comma-separated fields per line; the eighth is Mass1 in
    // the heading's column order.
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<double> masses;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string field;
        for (int i = 0; i < 8; ++i)
            std::getline(s, field, ',');
        masses.push_back(std::stod(field));
    }
    return masses;
}

// Mode index 1 adds an absorbance experiment beside the magnitude one. Each must place all three
// ions within 2 ppm, and the absorbance worst error may not exceed the magnitude one.
TEST(BatchStudyRun, AbsorbanceStudiesPlaceTheIonsAsWellAsMagnitudeOnes) {
    ui::ScopedScriptedResponder popups;
    processingSettings = ProcessingSettings{};
    testsupport::ScratchDir dir;
    BatchStudyParams p = smallStudy(dir.path().string());
    p.highMass = 415; // three ions: 400, 405 and 410
    p.grid.modes = {0, 1};
    const BatchStudyOutcome out = RunBatchStudy(p, {});
    ASSERT_EQ(out.status, 0) << out.message;
    EXPECT_TRUE(out.problems.empty());
    double worst[2] = {};
    const char* names[2] = {"7T_damp50_Magnitude_256KP_space01_charge0_ratio01",
                            "7T_damp50_Absorbance_256KP_space01_charge0_ratio01"};
    for (int mode = 0; mode < 2; ++mode) {
        SCOPED_TRACE(names[mode]);
        const std::vector<double> found = firstMasses(dir / names[mode] / "finaloutput.csv");
        ASSERT_EQ(found.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const double mass = 400 + 5.0 * i, ppm = std::fabs(found[i] - mass) / mass * 1e6;
            EXPECT_LT(ppm, 2) << mass;
            worst[mode] = std::max(worst[mode], ppm);
        }
    }
    EXPECT_LE(worst[1], worst[0]);
}

TEST(BatchStudyRun, StopLeavesCompleteFilesAndASummaryOfWhatWasDone) {
    ui::ScopedScriptedResponder popups;
    testsupport::ScratchDir dir;
    BatchStudyParams p = smallStudy(dir.path().string());
    p.grid.charges = {0, 1};
    // The first poll returns false and every later one true, so exactly one poll passes before the
    // stop takes effect.
    int asked = 0;
    BatchStudyHooks hooks;
    hooks.stopRequested = [&] { return ++asked > 1; }; // Stop pressed during the first test mass
    const BatchStudyOutcome out = RunBatchStudy(p, hooks);
    EXPECT_TRUE(out.stopped);
    // The mass under way is finished and written, but neither the second mass nor the second
    // experiment (charge index 1) is started, and that experiment's folder is never created.
    EXPECT_EQ(out.massesDone, 1);
    EXPECT_EQ(out.experimentsDone, 1);
    const fs::path folder = dir / "7T_damp50_Magnitude_256KP_space01_charge0_ratio01";
    EXPECT_TRUE(fs::is_regular_file(folder / "400.000000.dat"));
    EXPECT_FALSE(fs::exists(folder / "405.000000.dat"));
    EXPECT_FALSE(fs::exists(dir / "7T_damp50_Magnitude_256KP_space01_charge1_ratio01"));
    std::ifstream csv(folder / "finaloutput.csv");
    int lines = 0;
    for (std::string l; std::getline(csv, l);)
        ++lines;
    EXPECT_EQ(lines, 2);                                     // heading and the one test mass done
    for (const auto& entry : fs::directory_iterator(folder)) // no temporary files left behind
        EXPECT_TRUE(entry.path().extension() == ".dat" || entry.path().extension() == ".pks" ||
                    entry.path().filename() == "finaloutput.csv")
            << entry.path();
}

// Each case changes one parameter of the working small study, and each must fail with status -1, a
// message with the given start and nothing written. The cases share one scratch directory, so the
// emptiness check also covers what earlier cases left.
TEST(BatchStudyRun, StudiesThatCannotRunAreRefusedBeforeAnythingIsWritten) {
    testsupport::ScratchDir dir;
    struct Case {
        const char* name;
        void (*change)(BatchStudyParams&);
        const char* start;
    };
    // A bound of 402 leaves no room for a whole increment of 5 above 400. At 100 kHz the 7 T
    // frequency of m/z 400 is out of band, and the message is prefixed with the experiment name.
    const Case cases[] = {
        {"no masses", [](BatchStudyParams& p) { p.highMass = 402; }, "No test masses"},
        {"empty dimension", [](BatchStudyParams& p) { p.grid.spacings.clear(); },
         "Choose at least one value"},
        {"m/z beyond the bandwidth", [](BatchStudyParams& p) { p.bandwidth = 100000; },
         "7T_damp50_Magnitude_256KP_space01_charge0_ratio01: The m/z 400.0000"},
        {"no bandwidth", [](BatchStudyParams& p) { p.bandwidth = 0; }, "The bandwidth must be above 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchStudyParams p = smallStudy(dir.path().string());
        c.change(p);
        const BatchStudyOutcome out = RunBatchStudy(p, {});
        EXPECT_EQ(out.status, -1);
        EXPECT_EQ(out.message.rfind(c.start, 0), 0u) << out.message;
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

} // namespace
