/*
 * Checks IncomingWatch, which scans an incoming folder and its profile subfolders for a data file
 * paired with its .txt parameter file. A pair becomes a job only once two successive look calls
 * find both files unchanged, and jobs come out oldest first with their folder and profile index.
 * Links are not followed but are listed. A job set aside is held until its files change; one held
 * for a passing cause is retried after growing waits, up to kHeldJobTries. keepSetAsideIn keeps
 * the held jobs in a file that a new watch reads back, and ParseHeldJobs reads each of that file's
 * forms, leaving out records it cannot read.
 */
#include "analysis/batch/jobs/incoming_jobs.h"

#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The profile index of a job is the position of its folder's name in profiles, so Alice is 1 and
// General is 0; each test starts with both profile folders present.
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
    // Back-dates a file's modification time, so jobs can be ordered by age without sleeping.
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
    // The first look only records what it finds; seen() is 1 for the single data and parameter
    // pair.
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
    // notes.txt has no data file beside it, so it is no job either.
    put(in / "notes.txt", "x");
    watch.look(in.string(), profiles);
    // Growing a.dat between looks counts as a change: the next look returns nothing, and only the
    // one after it returns the job.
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
    // Ages of 300 and 120 seconds put Alice's pair first and General's second; the root pair, not
    // back-dated, comes last.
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
    // While the job's files stay as they were when it was set aside, looks return nothing.
    watch.setAside(jobs[0]);
    EXPECT_TRUE(watch.look(in.string(), profiles).empty());
    // Changing only the parameter file is enough to release the job, after the usual two looks.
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
    // A profile folder replaced by a link to another folder: the b.dat pair behind it must not be
    // taken.
    fs::create_directory_symlink(elsewhere, in / "Alice");
    // x.dat is a link with a real x.txt beside it, and that pair is still not taken.
    fs::create_symlink(elsewhere / "b.dat", in / "x.dat");
    put(in / "x.txt", "Steps=1\n");
    put(in / "a.dat", "data");
    put(in / "a.txt", "Steps=1\n");
    watch.look(in.string(), profiles);
    EXPECT_EQ(names(watch.look(in.string(), profiles)), std::vector<std::string>{"a.dat"});
    // links() names both links; they are sorted because their order is not part of the check.
    std::vector<std::string> links = watch.links();
    std::sort(links.begin(), links.end());
    EXPECT_EQ(links, (std::vector<std::string>{(in / "Alice").string(), (in / "x.dat").string()}));
}

TEST_F(Incoming, JobsSetAsideStayAsideAfterARestart) {
    const std::string state = (dir / "aside.txt").string();
    put(in / "stuck.dat", "data");
    put(in / "stuck.txt", "Steps=1\n");
    // With a state file given, setAside records held jobs there, and a new watch given the same
    // file reads them back.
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
    // A third watch reading the same file takes the job too, so the changed job was removed from
    // the state file.
    IncomingWatch third;
    ASSERT_TRUE(third.keepSetAsideIn(state));
    third.look(in.string(), profiles);
    EXPECT_EQ(third.look(in.string(), profiles).size(), 1u);
}

TEST_F(Incoming, AHeldJobsRecordThatCannotBeReadIsLeftOutAloneAndNamed) {
    const std::string state = (dir / "aside.txt").string();
    ASSERT_TRUE(watch.keepSetAsideIn(state));
    for (const char* name : {"a", "b", "c"}) {
        put(in / (std::string(name) + ".dat"), "data");
        put(in / (std::string(name) + ".txt"), "p");
    }
    watch.look(in.string(), profiles);
    // Each job is set aside with a reason, passing false and a fail path, so every record carries
    // all of these fields.
    for (const IncomingJob& job : watch.look(in.string(), profiles))
        ASSERT_TRUE(watch.setAside(job, "No space left on device", false, (dir / "failed" / "x").string()));
    // The middle record loses a field (its reason), as a hand edit or a damaged disk leaves it.
    std::ifstream file(state, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Finds the tab-led reason after b.dat's path and erases it, leaving b's record one field
    // short.
    const std::size_t b = text.find("\tNo space", text.find((in / "b.dat").string()));
    text.erase(b, std::string("\tNo space left on device").size());
    put(state, text);

    IncomingWatch restarted;
    std::vector<std::string> log;
    // The log gets one message for each unreadable record, and the rest of the file is still read.
    ASSERT_TRUE(restarted.keepSetAsideIn(state, &log));
    EXPECT_EQ(restarted.held().size(), 2u);
    EXPECT_TRUE(restarted.held().contains((in / "a.dat").string()));
    ASSERT_TRUE(restarted.held().contains((in / "c.dat").string()));
    EXPECT_EQ(restarted.held().at((in / "c.dat").string()).reason, "No space left on device");
    EXPECT_EQ(restarted.held().at((in / "c.dat").string()).failBase, (dir / "failed" / "x").string());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "The held job at line 3 of " + state +
                          " cannot be read: that job is held no longer and may run again; the other held jobs "
                          "are kept.");
}

TEST_F(Incoming, HeldJobsAreTriedAgainWhenTheirCausePassesAndForgottenWhenTheirFilesGo) {
    const std::string state = (dir / "aside.txt").string();
    ASSERT_TRUE(watch.keepSetAsideIn(state));
    for (const char* name : {"full", "clash", "gone", "moved"}) {
        put(in / (std::string(name) + ".dat"), "data");
        put(in / (std::string(name) + ".txt"), "p");
    }
    // The third argument is the clock in seconds, given explicitly so retry times can be checked
    // without waiting.
    watch.look(in.string(), profiles, 1000);
    for (const IncomingJob& job : watch.look(in.string(), profiles, 1000)) {
        // Only full.dat is held as passing; the other three wait for their files to change.
        const bool full = job.dataName == "full.dat";
        ASSERT_TRUE(watch.setAside(
            job, full ? "No space left on device" : "a file of that name is already there", full, 1000));
    }
    ASSERT_EQ(watch.held().size(), 4u);
    // A job's files moved away and back unchanged, another's removed.
    fs::rename(in / "moved.dat", dir / "moved.dat");
    fs::remove(in / "gone.dat");
    // A look drops held jobs whose data file is missing, so gone.dat and moved.dat both leave the
    // held list, which shrinks from 4 to 2.
    EXPECT_TRUE(watch.look(in.string(), profiles, 1000).empty());
    EXPECT_EQ(watch.held().size(), 2u);
    // Back unchanged, moved.dat is no longer held and runs after the usual two looks.
    fs::rename(dir / "moved.dat", in / "moved.dat");
    watch.look(in.string(), profiles, 1000);
    EXPECT_EQ(names(watch.look(in.string(), profiles, 1000)), std::vector<std::string>{"moved.dat"});
    fs::remove(in / "moved.dat"); // it ran
    // The full disk's job is tried again after a while, the clash's waits for a change.
    EXPECT_TRUE(watch.look(in.string(), profiles, 1000 + kHeldJobRetrySeconds - 1).empty());
    const auto again = watch.look(in.string(), profiles, 1000 + kHeldJobRetrySeconds);
    EXPECT_EQ(names(again), std::vector<std::string>{"full.dat"});
    // released() keeps the retried job together with its reason.
    ASSERT_EQ(watch.released().size(), 1u);
    EXPECT_EQ(watch.released().begin()->second.reason, "No space left on device");

    // After a restart the full disk's job, held again, is tried at once; the clash's stays
    // held with its reason.
    ASSERT_TRUE(watch.setAside(again[0], "No space left on device", true, 5000));
    IncomingWatch restarted;
    ASSERT_TRUE(restarted.keepSetAsideIn(state));
    // Released as soon as the state file is read, so the two looks below return it without its
    // files changing.
    EXPECT_EQ(restarted.released().count((in / "full.dat").string()), 1u);
    ASSERT_EQ(restarted.held().size(), 1u);
    EXPECT_EQ(restarted.held().begin()->first, (in / "clash.dat").string());
    EXPECT_EQ(restarted.held().begin()->second.reason, "a file of that name is already there");
    restarted.look(in.string(), profiles);
    EXPECT_EQ(names(restarted.look(in.string(), profiles)), std::vector<std::string>{"full.dat"});
}

TEST_F(Incoming, AJobHeldForACauseThatPassesIsTriedLessOftenAndThenWaitsForItsFiles) {
    put(in / "io.dat", "data");
    put(in / "io.txt", "p");
    watch.look(in.string(), profiles, 0);
    std::vector<IncomingJob> jobs = watch.look(in.string(), profiles, 0);
    ASSERT_EQ(jobs.size(), 1u);
    const std::string path = (in / "io.dat").string();
    const std::string failBase = (dir / "failed" / "io").string();
    // A simulated clock: each round advances it by the wait that brought the job back.
    std::int64_t now = 0;
    std::vector<std::int64_t> waits;
    for (int run = 1; run <= kHeldJobTries; ++run) {
        // Only the first setAside gives the fail stem; the later ones pass an empty one, and the
        // held record keeps the first.
        ASSERT_TRUE(watch.setAside(jobs[0], "Input/output error", true, now, run == 1 ? failBase : ""));
        const HeldJob& held = watch.held().at(path);
        EXPECT_EQ(held.tries, run);
        EXPECT_EQ(held.failBase, failBase); // a retried job's failure replaces its own files
        if (run == kHeldJobTries) {
            EXPECT_FALSE(held.passing);
            break;
        }
        std::int64_t wait = 0;
        std::vector<IncomingJob> again;
        // Steps the clock by 60 seconds until a look returns the job, so the expected waits hold
        // only if kHeldJobRetrySeconds is a multiple of 60; the 100000-second cap ends the loop if
        // the job never returns.
        while ((again = watch.look(in.string(), profiles, now + wait)).empty() && wait < 100000)
            wait += 60;
        waits.push_back(wait);
        // retryOf still finds the record of the job that came back for retry, fail stem included.
        ASSERT_NE(watch.retryOf(path), nullptr);
        EXPECT_EQ(watch.retryOf(path)->failBase, failBase);
        now += wait;
        jobs = again;
    }
    // A wait is recorded for every try but the last, and each doubles the one before, so three
    // waits mean kHeldJobTries is 4.
    EXPECT_EQ(waits, (std::vector<std::int64_t>{kHeldJobRetrySeconds, 2 * kHeldJobRetrySeconds,
                                                4 * kHeldJobRetrySeconds}));
    // After the last try it waits for its files, not for the clock.
    EXPECT_TRUE(watch.look(in.string(), profiles, now + 1000000).empty());
    put(in / "io.txt", "p2");
    watch.look(in.string(), profiles, now);
    EXPECT_EQ(watch.look(in.string(), profiles, now).size(), 1u);
    // A job whose files changed starts counting anew.
    EXPECT_EQ(watch.retryOf(path), nullptr);
}

TEST(HeldJobList, ReadsEveryFormAndSkipsRecordsItCannotRead) {
    HeldJobs jobs;
    // The paths hold a tab and a newline, so the text form must keep a path whole even with
    // separators inside it.
    jobs["in/a\tb.dat"] =
        HeldJob{4, 5, 1, 2, 3, 6, true, 1700000000, "No space left on device", 3, "fail/a\tb_1"};
    // A record with -1 fields and an empty reason and fail stem also reads back equal.
    jobs["in/c\nd.dat"] = HeldJob{0, 0, -1, -1, -1, -1, false, 0, "", 1, ""};
    const std::string text = HeldJobsText(jobs);
    EXPECT_EQ(ParseHeldJobs(text), jobs);
    std::string damaged = text;
    // A letter put into one record's number makes only that record unreadable; the other record is
    // still read.
    damaged.replace(damaged.find("1700000000"), 1, "x");
    EXPECT_EQ(ParseHeldJobs(damaged).size(), 1u);

    // The list of NUL-ended fields: a record that lost a field is left out alone, whatever
    // line ending its header was written with.
    auto nulRecord = [](const std::string& path, bool withReason) {
        return std::string("4 1 2 5 3 6 1 1700000000 2") + '\0' + path + '\0' +
               (withReason ? std::string("full") + '\0' : "") + "fail/x" + '\0';
    };
    for (const char* header : {"held jobs 3\n", "held jobs 3\r\n"}) {
        std::vector<std::string> refused;
        const HeldJobs read = ParseHeldJobs(
            header + nulRecord("in/a.dat", true) + nulRecord("in/b.dat", false) + nulRecord("in/c.dat", true),
            &refused);
        EXPECT_EQ(read.size(), 2u);
        ASSERT_TRUE(read.contains("in/c.dat"));
        EXPECT_EQ(read.at("in/c.dat").reason, "full");
        EXPECT_EQ(read.at("in/c.dat").tries, 2);
        // The refused record is named by its position among the records, not by a line number.
        EXPECT_EQ(refused, std::vector<std::string>{"record 2"});
    }
    // The list of lines, written on a system that ends lines with CR LF.
    std::string crlf = text;
    // Inserts a CR before each LF; at += 2 steps past both the inserted CR and the LF.
    for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
        crlf.insert(at, "\r");
    EXPECT_EQ(ParseHeldJobs(crlf), jobs);

    // The form before: no count of tries, no fail stem.
    const std::string before =
        std::string("held jobs 2\n4 1 2 5 3 6 1 1700000000") + '\0' + "in/a.dat" + '\0' + "full" + '\0';
    const HeldJobs second = ParseHeldJobs(before);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.at("in/a.dat").tries, 1);
    EXPECT_EQ(second.at("in/a.dat").reason, "full");
    EXPECT_TRUE(second.at("in/a.dat").passing);

    // The earlier form: sizes and modification times, a tab and the path, a line a job.
    const HeldJobs earlier = ParseHeldJobs("4 2 5 3\tin/a.dat\nbad line\n7 8 9\tin/b.dat\n");
    ASSERT_EQ(earlier.size(), 1u);
    const HeldJob& a = earlier.at("in/a.dat");
    EXPECT_EQ(a.dataSize, 4u);
    EXPECT_EQ(a.paramTime, 3);
    // Records of this form are read as not passing, so they wait for their files to change rather
    // than for the clock.
    EXPECT_FALSE(a.passing);
    // Its change times are not known, so only sizes and modification times are compared.
    HeldJob now = a;
    // Change times that differ from the record's do not count as a change for this form.
    now.dataChanged = now.paramChanged = 99;
    EXPECT_TRUE(HeldFilesUnchanged(a, now));
}

} // namespace
