#include "analysis/batch/jobs/incoming_jobs.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Incoming : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    fs::path in = dir / "incoming";
    IncomingWatch watch;
    std::vector<std::string> profiles = {"General", "Alice"};
    void SetUp() override {
        fs::create_directories(in / "Alice");
        fs::create_directories(in / "General");
    }
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    void age(const fs::path& p, int secondsAgo) {
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    }
    std::vector<std::string> names(const std::vector<IncomingJob>& jobs) {
        std::vector<std::string> n;
        for (const IncomingJob& j : jobs)
            n.push_back(j.dataName);
        return n;
    }
};

TEST_F(Incoming, AJobIsTakenOnlyAfterTwoLooksFindItUnchanged) {
    put(in / "a.dat", "data");
    put(in / "a.txt", "Steps=1\n");
    EXPECT_TRUE(watch.look(in.string(), profiles).empty());
    EXPECT_EQ(watch.seen(), 1);
    const auto jobs = watch.look(in.string(), profiles);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].folder, in.string());
    EXPECT_EQ(jobs[0].paramName, "a.txt");
    EXPECT_EQ(jobs[0].profile, 0);
}

TEST_F(Incoming, AFileStillBeingCopiedOrWithoutItsPartnerIsLeftAlone) {
    put(in / "a.dat", "da");
    put(in / "a.txt", "x");
    put(in / "lonely.dat", "data"); // its parameter file has not arrived
    put(in / "notes.txt", "x");
    watch.look(in.string(), profiles);
    put(in / "a.dat", "data still growing");
    EXPECT_TRUE(watch.look(in.string(), profiles).empty());
    EXPECT_EQ(names(watch.look(in.string(), profiles)), std::vector<std::string>{"a.dat"});
}

TEST_F(Incoming, JobsRunOldestFirstAcrossTheProfileFolders) {
    put(in / "new.dat", "d");
    put(in / "new.txt", "p");
    put(in / "Alice" / "old.dat", "d");
    put(in / "Alice" / "old.txt", "p");
    put(in / "General" / "mid.dat", "d");
    put(in / "General" / "mid.txt", "p");
    age(in / "Alice" / "old.dat", 300);
    age(in / "Alice" / "old.txt", 300);
    age(in / "General" / "mid.dat", 120);
    age(in / "General" / "mid.txt", 120);
    watch.look(in.string(), profiles);
    const auto jobs = watch.look(in.string(), profiles);
    EXPECT_EQ(names(jobs), (std::vector<std::string>{"old.dat", "mid.dat", "new.dat"}));
    EXPECT_EQ(jobs[0].profile, 1);
    EXPECT_EQ(jobs[0].folder, (in / "Alice").string());
    EXPECT_EQ(jobs[1].profile, 0);
    EXPECT_EQ(jobs[1].folder, (in / "General").string());
    EXPECT_EQ(jobs[2].folder, in.string());
}

TEST_F(Incoming, AJobSetAsideWaitsUntilItsFilesChange) {
    put(in / "a.dat", "data");
    put(in / "a.txt", "p");
    watch.look(in.string(), profiles);
    const auto jobs = watch.look(in.string(), profiles);
    ASSERT_EQ(jobs.size(), 1u);
    watch.setAside(jobs[0]);
    EXPECT_TRUE(watch.look(in.string(), profiles).empty());
    put(in / "a.txt", "fixed parameters");
    watch.look(in.string(), profiles);
    EXPECT_EQ(watch.look(in.string(), profiles).size(), 1u);
}

} // namespace

namespace {

TEST_F(Incoming, LinksAreNotFollowedAndAreNamed) {
    // Another folder's jobs behind a linked profile folder, and a planted link to a data file.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    put(elsewhere / "b.dat", "data");
    put(elsewhere / "b.txt", "Steps=1\n");
    fs::remove_all(in / "Alice");
    fs::create_directory_symlink(elsewhere, in / "Alice");
    fs::create_symlink(elsewhere / "b.dat", in / "x.dat");
    put(in / "x.txt", "Steps=1\n");
    put(in / "a.dat", "data");
    put(in / "a.txt", "Steps=1\n");
    watch.look(in.string(), profiles);
    EXPECT_EQ(names(watch.look(in.string(), profiles)), std::vector<std::string>{"a.dat"});
    std::vector<std::string> links = watch.links();
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::string>{(in / "Alice").string(), (in / "x.dat").string()}));
}

TEST_F(Incoming, JobsSetAsideStayAsideAfterARestart) {
    const std::string state = (dir / "aside.txt").string();
    put(in / "stuck.dat", "data");
    put(in / "stuck.txt", "Steps=1\n");
    ASSERT_TRUE(watch.keepSetAsideIn(state));
    watch.look(in.string(), profiles);
    const auto jobs = watch.look(in.string(), profiles);
    ASSERT_EQ(jobs.size(), 1u);
    ASSERT_TRUE(watch.setAside(jobs[0]));

    IncomingWatch restarted;
    ASSERT_TRUE(restarted.keepSetAsideIn(state));
    restarted.look(in.string(), profiles);
    EXPECT_TRUE(restarted.look(in.string(), profiles).empty());
    // Once a file changes the job is taken again, and the state forgets it.
    put(in / "stuck.txt", "Steps=2\n");
    restarted.look(in.string(), profiles);
    EXPECT_EQ(restarted.look(in.string(), profiles).size(), 1u);
    IncomingWatch third;
    ASSERT_TRUE(third.keepSetAsideIn(state));
    third.look(in.string(), profiles);
    EXPECT_EQ(third.look(in.string(), profiles).size(), 1u);
}

} // namespace
