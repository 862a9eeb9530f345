/*
 * Exercises the batch job's file helpers: checking and rewriting job file names, comparing
 * six-field timestamps, building and writing the error file, and moving a job's .dat and .txt pair
 * from an incoming to a processed folder. The JobMoves fixture gives each test a scratch directory
 * with in and out subfolders. Moves are judged by the bytes and existence of files on both sides
 * and by the lines appended to the log vector. Journal recovery, taking job inputs and checking
 * them later, and a move across file systems use the same fixture.
 */
#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_moves.h"
#include "analysis/batch/jobs/job_results.h"

#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using testsupport::fileBytes;

TEST(JobFiles, CheckforDatReplacesTheLastFourCharacters) {
    std::string out = "untouched";
    EXPECT_EQ(CheckforDat("run7.dat", out), 1);
    EXPECT_EQ(out, "run7.txt");
    // Accepted though the name ends in ".bak": the last four characters are replaced, giving
    // "a.dat.txt".
    EXPECT_EQ(CheckforDat("a.dat.bak", out), 1);
    EXPECT_EQ(out, "a.dat.txt");
    out = "untouched";
    // On -1 the output string keeps its earlier value.
    EXPECT_EQ(CheckforDat("run7.raw", out), -1);
    EXPECT_EQ(out, "untouched");
}

TEST(JobFiles, CheckforTxtLooksAtTheFirstCountNamesCaseSensitively) {
    const std::vector<std::string> names = {"a.txt", "B.txt", "c.txt"};
    EXPECT_EQ(CheckforTxt("B.txt", names, 3), 1);
    EXPECT_EQ(CheckforTxt("b.txt", names, 3), -1);
    // "c.txt" is third in the list, outside a count of 2.
    EXPECT_EQ(CheckforTxt("c.txt", names, 2), -1);
}

TEST(JobFiles, CompareFileTimesKeepsTheEarlier) {
    // Fields are year, month, day, hour, minute, second.
    int a[6] = {2026, 12, 14, 10, 30, 5};
    const int same[6] = {2026, 12, 14, 10, 30, 5};
    EXPECT_EQ(CompareFileTimes(a, same), 0);
    const int later[6] = {2026, 12, 14, 10, 31, 0};
    // A later stamp returns -1 and leaves a as it was.
    EXPECT_EQ(CompareFileTimes(a, later), -1);
    EXPECT_EQ(a[4], 30);
    const int earlier[6] = {2025, 12, 31, 23, 59, 59}; // the year decides before the month
    // An earlier stamp returns 1 and copies all six fields into a, so a ends as the earlier time.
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
    // Codes other than -2 and -44 get only the code line.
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
    // Members initialise in declaration order, so dir must be declared before in and out, which
    // are built from it.
    fs::path in = dir / "in", out = dir / "out";
    void SetUp() override {
        fs::create_directories(in);
        fs::create_directories(out);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step.
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(JobMoves, BothFilesMoveAndAMissingParameterFileIsSkipped) {
    put(in / "j.dat", "data");
    put(in / "j.txt", "params");
    std::vector<std::string> log;
    // Paths are given without extension; each of the two files adds one log line.
    EXPECT_TRUE(MoveJobFiles((out / "j").string(), (in / "j").string(), log));
    EXPECT_EQ(fileBytes(out / "j.dat"), "data");
    EXPECT_EQ(fileBytes(out / "j.txt"), "params");
    EXPECT_FALSE(fs::exists(in / "j.dat"));
    EXPECT_EQ(log.size(), 2u);

    put(in / "k.dat", "data2");
    log.clear();
    // Only the data file exists, yet the move still reports success.
    EXPECT_TRUE(MoveJobFiles((out / "k").string(), (in / "k").string(), log));
    EXPECT_TRUE(fs::exists(out / "k.dat"));
    EXPECT_FALSE(fs::exists(out / "k.txt"));
}

TEST_F(JobMoves, AClashNeverOverwritesAndLeavesBothFilesWhereTheyWere) {
    put(in / "j.dat", "new data");
    put(in / "j.txt", "new params");
    // Only the parameter file clashes, yet the data file must not move either.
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

TEST_F(JobMoves, AJournalOfTheEarlierFormRemovesNothing) {
    // Such a journal names the files' paths only: whatever is there now may have come after
    // the move, so it is left, and named.
    const std::string journal = (dir / "move.journal").string();
    auto writeJournal = [&](const char* phase) {
        // The earlier journal form: the phase line, then NUL-terminated from and to paths, with no
        // file identities.
        std::string text = std::string(phase) + "\n";
        for (const char* ext : {".dat", ".txt"})
            text += (in / "j").string() + ext + '\0' + (out / "j").string() + ext + '\0';
        std::ofstream(journal, std::ios::binary) << text;
    };
    std::vector<std::string> log;
    // With no journal written yet, recovery reports NoJournal.
    EXPECT_EQ(RecoverJobMove(journal, log), JobMoveRecovery::NoJournal); // nothing was under way

    // Killed between the two removals, and while placing.
    put(in / "j.dat", "data");
    put(in / "j.txt", "params");
    // The hard link makes out/j.txt the same file as its source, as a move's link would be.
    fs::create_hard_link(in / "j.txt", out / "j.txt");
    for (const char* phase : {"remove", "place"}) {
        writeJournal(phase);
        log.clear();
        // Settled, yet nothing is removed; the journal goes and one log line names the files.
        EXPECT_EQ(RecoverJobMove(journal, log), JobMoveRecovery::Settled);
        EXPECT_EQ(fileBytes(in / "j.dat"), "data");
        EXPECT_EQ(fileBytes(in / "j.txt"), "params");
        EXPECT_EQ(fileBytes(out / "j.txt"), "params");
        EXPECT_FALSE(fs::exists(journal));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("as they are"), std::string::npos) << log[0];
    }

    // A move that ends leaves no journal behind.
    fs::remove(out / "j.txt");
    // This overload writes the journal at the given path and removes it once the move ends.
    EXPECT_TRUE(MoveJobFiles((out / "j").string(), (in / "j").string(), log, journal));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_TRUE(fs::exists(out / "j.txt"));
}

TEST_F(JobMoves, AMoveToAnotherFileSystemKeepsTheFilesMode) {
    const fs::path other = "/dev/shm";
    struct stat a {
    }, b{};
    // Skipped unless /dev/shm sits on a different device from the scratch directory.
    if (::stat(dir.path().c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    // The process id keeps the name apart from other test runs.
    const fs::path target = other / ("vantorix-move-" + std::to_string(::getpid()) + ".dat");
    put(in / "j.dat", "data");
    // The mode is owner and group read only, so the check shows the copy keeps it.
    fs::permissions(in / "j.dat", fs::perms::owner_read | fs::perms::group_read);
    std::string why;
    ASSERT_TRUE(MoveFileNoReplace((in / "j.dat").string(), target.string(), why)) << why;
    const fs::perms mode = fs::status(target).permissions();
    fs::remove(target);
    EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(in / "j.dat"));
}

TEST_F(JobMoves, AJobsFilesReplacedUnderTheSameNameAreNotTheOnesTaken) {
    put(in / "j.dat", "data");
    put(in / "j.txt", "params");
    const JobInputs taken = TakeJobInputs((in / "j").string());
    EXPECT_TRUE(SameJobInputs(taken));
    // Copied over in place: same file, new contents and time.
    fs::last_write_time(in / "j.txt", fs::last_write_time(in / "j.txt") + std::chrono::seconds(1));
    EXPECT_FALSE(SameJobInputs(taken));
    const JobInputs again = TakeJobInputs((in / "j").string());
    // Replaced by a new file of the same size and time.
    put(in / "new.dat", "DATA");
    fs::last_write_time(in / "new.dat", fs::last_write_time(in / "j.dat"));
    fs::rename(in / "new.dat", in / "j.dat");
    EXPECT_FALSE(SameJobInputs(again));
}

TEST_F(JobMoves, TheErrorFileReplacesAnEarlierOne) {
    std::string why;
    // The error file is named from the job path plus "_err0r.txt".
    put(out / "j_err0r.txt", "stale");
    ASSERT_TRUE(PrintErrorFile((out / "j").string(), -2, {}, why)) << why;
    EXPECT_EQ(fileBytes(out / "j_err0r.txt"), "Error Code = -2\nNo Suitable Calibration Class was found.\n");
    // A missing folder makes the write fail, and why then holds "Cannot write".
    EXPECT_FALSE(PrintErrorFile((dir / "no such folder" / "j").string(), -2, {}, why));
    EXPECT_NE(why.find("Cannot write"), std::string::npos);
}

TEST_F(JobMoves, JoiningFoldersAcceptsTrailingSeparatorsAndAbsoluteFolders) {
    EXPECT_EQ(JoinJobFolder("/home/lab", "Petro Incoming/"), "/home/lab/Petro Incoming");
    // An absolute second part replaces the first, and a trailing separator is dropped.
    EXPECT_EQ(JoinJobFolder("/home/lab/", "/data/in"), "/data/in");
    EXPECT_EQ(JobNameOf("run1.dat"), "run1");
}

} // namespace
