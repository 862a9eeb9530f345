#include "analysis/batch/jobs/job_outputs_owner.h"

#include "analysis/batch/jobs/job_results.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class JobOutputsOwnerTest : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    fs::path out = dir / "out", fail = dir / "fail";
    void SetUp() override {
        fs::create_directories(out);
        fs::create_directories(fail);
    }
    void put(const fs::path& p) { std::ofstream(p) << "there"; }
    void put(const std::string& p) { put(fs::path(p)); }
    JobOutputsOwner owner(const std::string& name, JobOutputSwitches sw = {}) {
        return JobOutputsOwner(out.string(), fail.string(), name, sw);
    }
};

TEST_F(JobOutputsOwnerTest, TheStemAvoidsEveryNameTheJobMayWrite) {
    JobOutputSwitches plots;
    plots.massErrorPlot = plots.snErrorPlot = true;
    struct Case {
        const char* there; // a file already in the output folder
        const char* job;
        JobOutputSwitches sw;
        const char* stem;
    } cases[] = {
        {"", "x", {}, "x"},
        {"x.dat", "x", {}, "x_1"},             // a finished job
        {"x.pks", "x", {}, "x"},               // not asked for: no clash
        {"x.jpg", "x", {}, "x_1"},             // an unfinished run's picture is not replaced
        {"xMass.jpg", "xMass", {}, "xMass_1"}, // job "x"'s error plot against "xMass"'s picture
        {"xMass.jpg", "x", plots, "x_1"},      // and the other way round
        {"xSN.jpg", "x", {}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.there) + " / " + c.job);
        fs::remove_all(out);
        fs::create_directories(out);
        if (*c.there)
            put(out / c.there);
        EXPECT_EQ(owner(c.job, c.sw).outputBase(), (out / c.stem).string());
    }
    // A dangling link takes its name too; the fail folder's stem avoids the error file.
    fs::create_symlink(dir / "nowhere", out / "y_processed.csv");
    JobOutputSwitches assigned;
    assigned.assigned = true;
    EXPECT_EQ(owner("y", assigned).outputBase(), (out / "y_1").string());
    put(fail / "y_err0r.txt");
    EXPECT_EQ(owner("y").failBase(), (fail / "y_1").string());
    EXPECT_EQ(FreeFailStem(fail.string(), "z"), (fail / "z").string());
}

TEST_F(JobOutputsOwnerTest, AJobIsProcessedOnlyWhenEveryOutputAskedForWasWritten) {
    JobOutputSwitches sw;
    sw.assigned = true;
    sw.peakList = true;
    JobOutputsOwner o = owner("j", sw);
    ASSERT_EQ(o.asked().size(), 5u); // .pks, _processed, _class, _dbe and the picture
    for (JobOutput a : o.asked())
        o.record(a, true);
    EXPECT_TRUE(o.complete());
    EXPECT_EQ(o.result(kJobSucceeded), kJobSucceeded);
    EXPECT_EQ(o.result(kJobNoPeaks), kJobNoPeaks); // the steps' own failure stands

    JobOutputsOwner partial = owner("k", sw);
    partial.record(JobOutput::PeakList, true);
    partial.record(JobOutput::Processed, false, "No space left on device");
    partial.record(JobOutput::ClassTable, true);
    partial.record(JobOutput::Spectrum, false, "File name too long");
    EXPECT_EQ(partial.result(kJobSucceeded), kJobOutputsUnwritten);
    const std::vector<std::string> faults = partial.faults();
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], "Cannot write " + (out / "k_processed.csv").string() + ": No space left on device");
    EXPECT_EQ(faults[1], (out / "k_dbe.csv").string() + " was not written.");
    EXPECT_EQ(faults[2], "Cannot write " + (out / "k.jpg").string() + ": File name too long");
}

TEST_F(JobOutputsOwnerTest, EveryFailFolderNameOfALongJobNameFits) {
    // The error file adds ten bytes: names of 246 bytes and more would pass the limit of 255.
    const std::string accented = "\xc3\xa9"; // two bytes
    struct Case {
        std::string name;
        bool clash; // an earlier failed job of the same stem is there
    } cases[] = {
        {std::string(245, 'n'), false},
        {std::string(250, 'n'), false},
        {std::string(251, 'n'), true},
        {std::string(244, 'n') + accented + "tail", false}, // cut at the character's start
        {std::string(255, 'n'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        fs::remove_all(fail);
        fs::create_directories(fail);
        std::string first = FreeFailStem(fail.string(), c.name);
        if (c.clash) {
            put(first + "_err0r.txt");
            first = FreeFailStem(fail.string(), c.name);
            EXPECT_EQ(first.substr(first.size() - 2), "_1");
        }
        const std::string stem = fs::path(first).filename().string();
        EXPECT_LE(stem.size() + std::string("_err0r.txt").size(), 255u);
        EXPECT_EQ(c.name.rfind(stem.substr(0, stem.size() - (c.clash ? 2 : 0)), 0), 0u); // a prefix
        EXPECT_LT(static_cast<unsigned char>(stem.back()), 0xC0); // no character cut in two
        if (c.name.size() <= 245 && !c.clash) {
            EXPECT_EQ(stem, c.name); // a name that fits is kept whole
        }
        std::ofstream error(first + "_err0r.txt");
        EXPECT_TRUE(error.good());
    }
}

TEST_F(JobOutputsOwnerTest, AnOutputFolderThatCannotBeMadeIsEveryOutputsReason) {
    JobOutputsOwner o = owner("j");
    o.outputFolderFailed("Cannot make the folder /out: Permission denied");
    o.record(JobOutput::Spectrum, false, "No such file or directory");
    ASSERT_EQ(o.faults().size(), 1u);
    EXPECT_EQ(o.faults()[0], "Cannot write " + (out / "j.jpg").string() +
                                 ": Cannot make the folder /out: Permission denied");
}

TEST_F(JobOutputsOwnerTest, AJobTriedAgainFailsUnderTheStemOfItsEarlierTry) {
    put(fail / "x_err0r.txt");
    put(fail / "x_1_err0r.txt");
    const std::string earlier = (fail / "x_1").string();
    EXPECT_EQ(JobOutputsOwner(out.string(), fail.string(), "x", {}, earlier).failBase(), earlier);
    // Not once another job's files are there, nor from another folder.
    EXPECT_EQ(FailStemOfRetry(fail.string(), "x", (out / "x").string()), (fail / "x_2").string());
    put(fail / "x_1.dat");
    EXPECT_EQ(FailStemOfRetry(fail.string(), "x", earlier), (fail / "x_2").string());
    EXPECT_EQ(FailStemOfRetry(fail.string(), "y", ""), (fail / "y").string());
}

} // namespace
