#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_results.h"

#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using testsupport::fileBytes;

TEST(JobFiles, CheckforDatReplacesTheLastFourCharacters) {
    std::string out = "untouched";
    EXPECT_EQ(CheckforDat("run7.dat", out), 1);
    EXPECT_EQ(out, "run7.txt");
    EXPECT_EQ(CheckforDat("a.dat.bak", out), 1);
    EXPECT_EQ(out, "a.dat.txt");
    out = "untouched";
    EXPECT_EQ(CheckforDat("run7.raw", out), -1);
    EXPECT_EQ(out, "untouched");
}

TEST(JobFiles, CheckforTxtLooksAtTheFirstCountNamesCaseSensitively) {
    const std::vector<std::string> names = {"a.txt", "B.txt", "c.txt"};
    EXPECT_EQ(CheckforTxt("B.txt", names, 3), 1);
    EXPECT_EQ(CheckforTxt("b.txt", names, 3), -1);
    EXPECT_EQ(CheckforTxt("c.txt", names, 2), -1);
}

TEST(JobFiles, CompareFileTimesKeepsTheEarlier) {
    int a[6] = {2026, 12, 14, 10, 30, 5};
    const int same[6] = {2026, 12, 14, 10, 30, 5};
    EXPECT_EQ(CompareFileTimes(a, same), 0);
    const int later[6] = {2026, 12, 14, 10, 31, 0};
    EXPECT_EQ(CompareFileTimes(a, later), -1);
    EXPECT_EQ(a[4], 30);
    const int earlier[6] = {2025, 12, 31, 23, 59, 59}; // the year decides before the month
    EXPECT_EQ(CompareFileTimes(a, earlier), 1);
    EXPECT_EQ(a[0], 2025);
    EXPECT_EQ(a[5], 59);
}

TEST(JobFiles, ErrorFileExplainsOnlyCodesMinus44AndMinus2) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {-2, "Error Code = -2\nNo Suitable Calibration Class was found.\n"},
        {-44, "Error Code = -44\nPeak Picking parameters too low. See Administrator.\n"},
        {-10, "Error Code = -10\n"},
        {-1, "Error Code = -1\n"},
        {-4, "Error Code = -4\n"},
        {-8, "Error Code = -8\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorFileText(c.code, {}), c.text) << c.code;
    // What the job's popups said follows the code's lines.
    EXPECT_EQ(ErrorFileText(-1, {"Reader: bad header"}), "Error Code = -1\nReader: bad header\n");
    EXPECT_EQ(ErrorFileText(-2, {"No Suitable Calibration Class was found.", "Recal: none"}),
              "Error Code = -2\nNo Suitable Calibration Class was found.\nRecal: none\n");
}

class JobMoves : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    fs::path in = dir / "in", out = dir / "out";
    void SetUp() override {
        fs::create_directories(in);
        fs::create_directories(out);
    }
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(JobMoves, BothFilesMoveAndAMissingParameterFileIsSkipped) {
    put(in / "j.dat", "data");
    put(in / "j.txt", "params");
    std::vector<std::string> log;
    EXPECT_TRUE(MoveJobFiles((out / "j").string(), (in / "j").string(), log));
    EXPECT_EQ(fileBytes(out / "j.dat"), "data");
    EXPECT_EQ(fileBytes(out / "j.txt"), "params");
    EXPECT_FALSE(fs::exists(in / "j.dat"));
    EXPECT_EQ(log.size(), 2u);

    put(in / "k.dat", "data2");
    log.clear();
    EXPECT_TRUE(MoveJobFiles((out / "k").string(), (in / "k").string(), log));
    EXPECT_TRUE(fs::exists(out / "k.dat"));
    EXPECT_FALSE(fs::exists(out / "k.txt"));
}

TEST_F(JobMoves, AClashNeverOverwritesAndLeavesBothFilesWhereTheyWere) {
    put(in / "j.dat", "new data");
    put(in / "j.txt", "new params");
    put(out / "j.txt", "old params"); // the data file would move, the parameter file cannot
    std::vector<std::string> log;
    EXPECT_FALSE(MoveJobFiles((out / "j").string(), (in / "j").string(), log));
    EXPECT_EQ(fileBytes(in / "j.dat"), "new data");
    EXPECT_EQ(fileBytes(in / "j.txt"), "new params");
    EXPECT_EQ(fileBytes(out / "j.txt"), "old params");
    EXPECT_FALSE(fs::exists(out / "j.dat"));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("already there"), std::string::npos) << log.back();
}

TEST_F(JobMoves, AFreeStemAvoidsFinishedJobsButNotPartialOutputs) {
    EXPECT_EQ(FreeJobStem(out.string(), "j"), (out / "j").string());
    put(out / "j.pks", "partial"); // an unfinished run: replaced, not avoided
    EXPECT_EQ(FreeJobStem(out.string(), "j"), (out / "j").string());
    put(out / "j.dat", "finished");
    put(out / "j_1.txt", "finished too");
    EXPECT_EQ(FreeJobStem(out.string(), "j"), (out / "j_2").string());
}

TEST_F(JobMoves, TheErrorFileReplacesAnEarlierOne) {
    std::string why;
    put(out / "j_err0r.txt", "stale");
    ASSERT_TRUE(PrintErrorFile((out / "j").string(), -2, {}, why)) << why;
    EXPECT_EQ(fileBytes(out / "j_err0r.txt"), "Error Code = -2\nNo Suitable Calibration Class was found.\n");
    EXPECT_FALSE(PrintErrorFile((dir / "no such folder" / "j").string(), -2, {}, why));
    EXPECT_NE(why.find("Cannot write"), std::string::npos);
}

TEST_F(JobMoves, JoiningFoldersAcceptsTrailingSeparatorsAndAbsoluteFolders) {
    EXPECT_EQ(JoinJobFolder("/home/lab", "Petro Incoming/"), "/home/lab/Petro Incoming");
    EXPECT_EQ(JoinJobFolder("/home/lab/", "/data/in"), "/data/in");
    EXPECT_EQ(JobNameOf("run1.dat"), "run1");
}

} // namespace
