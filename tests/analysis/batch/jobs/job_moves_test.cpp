// Settling a job's move after a crash: only the files the move itself took or placed are ever
// removed, whatever the journal names and whatever came after it.
#include "analysis/batch/jobs/job_moves.h"
#include "analysis/batch/jobs/leftover_temporaries.h"

#include "support/file_bytes.h"
#include "support/quarn_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using testsupport::fileBytes;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

class MoveRecovery : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    fs::path in = dir / "in", out = dir / "out";
    std::string journal = (dir / "move.journal").string();
    std::vector<std::string> log;
    void SetUp() override {
        fs::create_directories(in);
        fs::create_directories(out);
    }
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A new file under the name, as a submitter's copy makes it.
    void replace(const fs::path& p, const std::string& text) {
        fs::remove(p);
        put(p, text);
    }
    // The journal a move of in/j to out/j writes, taken from the files as they are now.
    MoveJournal journalOf(const char* phase, bool identified = true) {
        MoveJournal j;
        j.phase = phase;
        j.identified = identified;
        for (const char* ext : {".dat", ".txt"}) {
            MoveJournalEntry e{(in / "j").string() + ext, (out / "j").string() + ext, std::nullopt,
                               std::nullopt};
            if (identified)
                e.source = IdentityOf(e.from);
            j.entries.push_back(e);
        }
        return j;
    }
    void write(const MoveJournal& j) {
        std::string text = MoveJournalText(j);
        if (!j.identified) { // the earlier form: the phase alone, two fields a file
            text = j.phase + "\n";
            for (const MoveJournalEntry& e : j.entries)
                text += e.from + '\0' + e.to + '\0';
        }
        std::ofstream(journal, std::ios::binary) << text;
    }
    bool recover() { return RecoverJobMove(journal, log) == JobMoveRecovery::Settled; }
    void job() {
        put(in / "j.dat", "data");
        put(in / "j.txt", "params");
    }
    void link(const char* ext) {
        fs::create_hard_link(in / ("j" + std::string(ext)), out / ("j" + std::string(ext)));
    }
};

TEST_F(MoveRecovery, AJobResubmittedWhileTheDaemonWasDownIsNeverRemoved) {
    for (bool identified : {true, false}) {
        SCOPED_TRACE(identified);
        fs::remove_all(out);
        fs::create_directories(out);
        // Killed while the sources were removed: the data file is gone already.
        job();
        link(".dat");
        link(".txt");
        const MoveJournal j = journalOf("remove", identified);
        write(j);
        fs::remove(in / "j.dat");
        // The submitter drops a corrected job under the same name: a new data file, and the
        // parameter file written over in place.
        replace(in / "j.dat", "corrected data");
        std::ofstream(in / "j.txt", std::ios::binary | std::ios::trunc) << "corrected params";
        log.clear();
        EXPECT_TRUE(recover());
        EXPECT_EQ(fileBytes(in / "j.dat"), "corrected data");
        EXPECT_EQ(fileBytes(in / "j.txt"), "corrected params");
        EXPECT_EQ(fileBytes(out / "j.dat"), "data");
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(joined(log).find("Completed"), std::string::npos) << joined(log);
        EXPECT_NE(joined(log).find(identified ? "the job runs again" : "as they are"), std::string::npos)
            << joined(log);
        // The parameter file written over in place shared its file with the move's link: that
        // is said, and the second name goes, so the job's new file has one name.
        if (identified) {
            EXPECT_NE(joined(log).find("written over in place, and so was " + (out / "j.txt").string()),
                      std::string::npos)
                << joined(log);
            EXPECT_FALSE(fs::exists(out / "j.txt"));
        }
    }
}

TEST_F(MoveRecovery, ARemovalCutShortIsCompletedOnlyForTheFilesItTookAndPlaced) {
    // The parameter file is still in the incoming folder; its copy is in place.
    job();
    link(".dat");
    link(".txt");
    write(journalOf("remove"));
    fs::remove(in / "j.dat");
    EXPECT_TRUE(recover());
    EXPECT_FALSE(fs::exists(in / "j.txt"));
    EXPECT_EQ(fileBytes(out / "j.txt"), "params");
    EXPECT_NE(joined(log).find("Completed the interrupted move of " + (in / "j.txt").string()),
              std::string::npos);

    // A journal whose pair names two unrelated files: the source is not removed, its
    // "copy" is another file.
    for (bool identified : {true, false}) {
        SCOPED_TRACE(identified);
        fs::remove_all(out);
        fs::create_directories(out);
        job();
        put(out / "j.dat", "an earlier job");
        put(out / "j.txt", "an earlier job");
        write(journalOf("remove", identified));
        EXPECT_TRUE(recover());
        EXPECT_EQ(fileBytes(in / "j.dat"), "data");
        EXPECT_EQ(fileBytes(in / "j.txt"), "params");
        EXPECT_EQ(fileBytes(out / "j.dat"), "an earlier job");
    }
}

TEST_F(MoveRecovery, APlacementCutShortIsCompletedWhenItsSourcesAreTheFilesItTook) {
    // Every output was written before the move began: the move is carried to its end rather
    // than the job run a second time.
    job();
    MoveJournal j = journalOf("place");
    write(j);
    link(".dat");
    EXPECT_TRUE(recover());
    EXPECT_EQ(fileBytes(out / "j.dat"), "data");
    EXPECT_EQ(fileBytes(out / "j.txt"), "params");
    EXPECT_TRUE(fs::is_empty(in));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_NE(joined(log).find("Completed the interrupted move of " + (in / "j.txt").string()),
              std::string::npos);

    // The parameter file was replaced while the daemon was down: the move cannot take it.
    // The data file the move had already taken goes back beside it, and the job runs again.
    fs::remove_all(out);
    fs::create_directories(out);
    log.clear();
    job();
    j = journalOf("place");
    write(j);
    fs::rename(in / "j.dat", out / "j.dat");
    replace(in / "j.txt", "corrected params");
    EXPECT_TRUE(recover());
    EXPECT_EQ(fileBytes(in / "j.txt"), "corrected params");
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_NE(joined(log).find((in / "j.txt").string() +
                               " is not the file the interrupted move took; the job's files stay in " +
                               in.string() + " and the job runs again."),
              std::string::npos)
        << joined(log);
}

TEST_F(MoveRecovery, AJobWithAFileChangedWhileTheDaemonWasDownStaysWholeInTheIncomingFolder) {
    // Killed at every step of the move on one file system, then only the data file changed:
    // replaced by another file, written over in place, or its time set.
    enum class Change { Replaced, WrittenOver, Touched };
    struct Case {
        const char* phase;
        bool paramMoved; // the move had renamed the parameter file into place
        bool linked;     // the move had given the files their second names
        Change change;
    };
    const Case cases[] = {
        {"place", false, false, Change::Replaced},   {"place", false, false, Change::Touched},
        {"place", false, true, Change::WrittenOver}, {"remove", false, true, Change::WrittenOver},
        {"remove", false, true, Change::Touched},    {"place", true, false, Change::Touched},
        {"remove", true, true, Change::Replaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " " + std::to_string(int(c.change)) +
                     (c.paramMoved ? " param moved" : "") + (c.linked ? " linked" : ""));
        fs::remove_all(in);
        fs::remove_all(out);
        fs::create_directories(in);
        fs::create_directories(out);
        log.clear();
        job();
        write(journalOf(c.phase));
        if (c.linked) {
            link(".dat");
            if (!c.paramMoved)
                link(".txt");
        }
        if (c.paramMoved)
            fs::rename(in / "j.txt", out / "j.txt");
        switch (c.change) {
        case Change::Replaced:
            replace(in / "j.dat", "new data");
            break;
        case Change::WrittenOver:
            std::ofstream(in / "j.dat", std::ios::binary | std::ios::trunc) << "new data";
            break;
        case Change::Touched:
            fs::last_write_time(in / "j.dat", fs::last_write_time(in / "j.dat") + std::chrono::seconds(1));
            break;
        }
        EXPECT_TRUE(recover());
        const std::string data = c.change == Change::Touched ? "data" : "new data";
        EXPECT_EQ(fileBytes(in / "j.dat"), data);
        EXPECT_EQ(fileBytes(in / "j.txt"), "params");
        EXPECT_FALSE(fs::exists(out / "j.txt"));
        // The data file the move had linked, when it was replaced, is the only copy of the
        // job's earlier data: it stays. A link to the changed file goes.
        EXPECT_EQ(fs::exists(out / "j.dat"), c.linked && c.change == Change::Replaced);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_NE(joined(log).find((in / "j.dat").string() +
                                   " is not the file the interrupted move took; the job's files stay in " +
                                   in.string() + " and the job runs again."),
                  std::string::npos)
            << joined(log);
        EXPECT_EQ(joined(log).find("Completed"), std::string::npos) << joined(log);
    }
}

TEST_F(MoveRecovery, FilesSeenThroughAnotherDeviceAfterARemountAreTheFilesTheMoveTook) {
    // The same disk mounted again through another device: every device number the journal
    // holds differs from the files' own now.
    auto remounted = [](MoveJournal j) {
        for (MoveJournalEntry& e : j.entries)
            for (std::optional<FileIdentity>* id : {&e.source, &e.placed})
                if (*id)
                    (*id)->device += 1;
        return j;
    };
    for (const char* phase : {"place", "remove"}) {
        SCOPED_TRACE(phase);
        fs::remove_all(out);
        fs::create_directories(out);
        log.clear();
        job();
        MoveJournal j = journalOf(phase);
        link(".dat");
        link(".txt");
        j.entries[0].placed = IdentityOf((out / "j.dat").string());
        fs::remove(in / "j.dat"); // killed at the removal of the data file
        write(remounted(j));
        EXPECT_TRUE(recover());
        EXPECT_TRUE(fs::is_empty(in));
        EXPECT_EQ(fileBytes(out / "j.dat"), "data");
        EXPECT_EQ(fileBytes(out / "j.txt"), "params");
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
        EXPECT_NE(joined(log).find("Completed the interrupted move of " + (in / "j.txt").string()),
                  std::string::npos)
            << joined(log);
        EXPECT_EQ(joined(log).find("not the file"), std::string::npos) << joined(log);
    }
}

TEST_F(MoveRecovery, APlacementIntoAFolderHoldingAnEarlierJobRemovesNothingOfThatJob) {
    // The destination holds an earlier job's data file (placing failed on it); the journal was
    // written before the cleanup.
    job();
    put(out / "j.dat", "an earlier job");
    write(journalOf("place"));
    EXPECT_TRUE(recover());
    EXPECT_EQ(fileBytes(out / "j.dat"), "an earlier job");
    EXPECT_FALSE(fs::exists(out / "j.txt"));
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_EQ(fileBytes(in / "j.txt"), "params");
    EXPECT_NE(joined(log).find("is another file"), std::string::npos) << joined(log);

    // The data file's copy was placed by the move, the parameter file's name is taken: the
    // move is undone, removing only its own copy.
    log.clear();
    fs::remove(out / "j.dat");
    put(out / "j.txt", "an earlier job");
    write(journalOf("place"));
    link(".dat");
    EXPECT_TRUE(recover());
    EXPECT_FALSE(fs::exists(out / "j.dat"));
    EXPECT_EQ(fileBytes(out / "j.txt"), "an earlier job");
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_NE(joined(log).find("Undid the interrupted move of " + (in / "j.dat").string()),
              std::string::npos);
}

TEST_F(MoveRecovery, AnOlderJournalAcrossFileSystemsRemovesNoFileItCannotTellApart) {
    const fs::path other = "/dev/shm";
    struct stat a {
    }, b{};
    if (::stat(dir.path().c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    out = other / ("vantorix-recovery-" + std::to_string(::getpid()));
    fs::create_directories(out);
    job();
    put(out / "j.dat", "an earlier job");
    write(journalOf("place", false));
    const bool recovered = recover();
    const std::string earlier = fileBytes(out / "j.dat");
    fs::remove_all(out);
    EXPECT_TRUE(recovered);
    EXPECT_EQ(earlier, "an earlier job");
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
}

TEST_F(MoveRecovery, AMoveAcrossFileSystemsIsRecoveredByTheIdentityOfItsCopy) {
    const fs::path other = "/dev/shm";
    struct stat a {
    }, b{};
    if (::stat(dir.path().c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    out = other / ("vantorix-recovery-" + std::to_string(::getpid()));
    fs::create_directories(out);
    struct Cleanup {
        fs::path p;
        ~Cleanup() { fs::remove_all(p); }
    } cleanup{out};
    // A whole move: the journal is gone, no temporary is left beside the copies.
    job();
    EXPECT_TRUE(MoveJobFiles((out / "j").string(), (in / "j").string(), log, journal));
    EXPECT_EQ(fileBytes(out / "j.dat"), "data");
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);

    // Killed after the data file was copied, then only its time set while the daemon was down:
    // both stay in the incoming folder, and the copy (the same bytes) goes.
    fs::remove_all(out);
    fs::create_directories(out);
    log.clear();
    job();
    MoveJournal placing = journalOf("place");
    fs::copy_file(in / "j.dat", out / "j.dat");
    placing.entries[0].placed = IdentityOf((out / "j.dat").string());
    write(placing);
    fs::last_write_time(in / "j.dat", fs::last_write_time(in / "j.dat") + std::chrono::seconds(1));
    EXPECT_TRUE(recover());
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_EQ(fileBytes(in / "j.txt"), "params");
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_NE(joined(log).find("the job runs again"), std::string::npos) << joined(log);

    // Killed between the copies and the removals: the copies are known by their identity, and
    // the move is completed.
    auto copied = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
        job();
        MoveJournal j = journalOf("remove");
        fs::copy_file(in / "j.dat", out / "j.dat");
        fs::copy_file(in / "j.txt", out / "j.txt");
        j.entries[0].placed = IdentityOf((out / "j.dat").string());
        j.entries[1].placed = IdentityOf((out / "j.txt").string());
        return j;
    };
    write(copied());
    EXPECT_TRUE(recover());
    EXPECT_TRUE(fs::is_empty(in));
    EXPECT_EQ(fileBytes(out / "j.txt"), "params");

    // The parameter file's copy was replaced by another file of the same contents meanwhile:
    // it is not the move's, so the move is undone, removing only the data file's copy.
    const MoveJournal j = copied();
    replace(out / "j.txt", "params");
    write(j);
    EXPECT_TRUE(recover());
    EXPECT_FALSE(fs::exists(out / "j.dat"));
    EXPECT_EQ(fileBytes(out / "j.txt"), "params");
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_EQ(fileBytes(in / "j.txt"), "params");
}

// A second file system for the processed folder, or none (the test then keeps to one).
fs::path otherFileSystem(const fs::path& beside) {
    struct stat a {
    }, b{};
    if (::stat(beside.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
        return {};
    return fs::path("/dev/shm") / ("vantorix-recovery-" + std::to_string(::getpid()));
}

// Whether anybody opened one of the FIFOs for reading while `work` ran: a reader that waits on
// one is let go by a writer that opens and closes it at once, so a recovery that opens it is
// seen, never left hanging.
template <class Work> bool fifoOpened(const std::vector<fs::path>& fifos, Work work) {
    std::atomic<bool> done{false}, opened{false};
    std::thread writer([&] {
        while (!done) {
            for (const fs::path& fifo : fifos) {
                const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened = true;
                    ::close(fd);
                }
            }
            std::this_thread::yield();
        }
    });
    work();
    done = true;
    writer.join();
    return opened;
}

// Killed during a move on one file system (renames; hard links where the move links) or across
// two (copies written down by their identity): the files as the move left them.
class InterruptedMove : public MoveRecovery {
protected:
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            if (!p.empty()) {
                fs::remove_all(p);
                fs::remove_all(p.string() + ".away");
            }
        }
    } cleanup;
    // `phase` "place": the data file is in place, the parameter file not yet (`both`: both
    // renamed into place; a copy leaves its source). "remove": both are in place and the data
    // file's source is removed.
    void killedAt(const std::string& phase, bool acrossFileSystems, bool both = false) {
        fs::remove_all(in);
        fs::remove_all(out);
        fs::create_directories(in);
        out = acrossFileSystems ? otherFileSystem(dir.path()) : dir / "out";
        cleanup.p = acrossFileSystems ? out : fs::path();
        fs::remove_all(out);
        fs::create_directories(out);
        log.clear();
        job();
        MoveJournal j = journalOf(phase.c_str());
        const std::size_t placed = phase == "remove" || both ? 2 : 1;
        for (std::size_t i = 0; i < placed; ++i) {
            MoveJournalEntry& e = j.entries[i];
            if (acrossFileSystems) {
                fs::copy_file(e.from, e.to);
                e.placed = IdentityOf(e.to);
            } else if (phase == "remove") {
                fs::create_hard_link(e.from, e.to);
            } else {
                fs::rename(e.from, e.to);
            }
        }
        if (phase == "remove")
            fs::remove(in / "j.dat");
        write(j);
    }
};

TEST_F(InterruptedMove, ALinkFifoOrFolderAtAJobsNameIsLeftAloneAndTheMoveCompleted) {
    // While the daemon was down the operator put something at the name of a file the move had
    // already taken: a link to the moved file (to run the job again), a FIFO, a folder.
    enum class Put { Link, Fifo, Folder };
    const struct Case {
        const char* phase;
        bool acrossFileSystems, both;
    } kills[] = {{"place", false, false}, {"place", false, true}, {"remove", false, false},
                 {"place", true, false},  {"remove", true, false}};
    for (const Case& c : kills) {
        if (c.acrossFileSystems && otherFileSystem(dir.path()).empty())
            continue;
        for (Put put : {Put::Link, Put::Fifo, Put::Folder}) {
            SCOPED_TRACE(std::string(c.phase) + (c.acrossFileSystems ? " across" : " one") +
                         (c.both ? " both" : "") + " put " + std::to_string(int(put)));
            killedAt(c.phase, c.acrossFileSystems, c.both);
            std::vector<std::string> names = {"j.dat"};
            if (c.both)
                names.push_back("j.txt");
            for (const std::string& name : names) {
                fs::remove(in / name); // a copy's source is still there
                if (put == Put::Link)
                    fs::create_symlink(out / name, in / name);
                else if (put == Put::Fifo)
                    ASSERT_EQ(::mkfifo((in / name).c_str(), 0644), 0);
                else
                    fs::create_directory(in / name);
            }
            bool settled = false;
            bool opened = false;
            if (put == Put::Fifo) {
                std::vector<fs::path> fifos;
                for (const std::string& name : names)
                    fifos.push_back(in / name);
                opened = fifoOpened(fifos, [&] { settled = recover(); });
            } else {
                settled = recover();
            }
            EXPECT_TRUE(settled);
            EXPECT_FALSE(opened) << "the recovery opened the FIFO at the job's name";
            EXPECT_EQ(fileBytes(out / "j.dat"), "data");
            EXPECT_EQ(fileBytes(out / "j.txt"), "params");
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(in / "j.txt")));
            const fs::file_type kind = put == Put::Link   ? fs::file_type::symlink
                                       : put == Put::Fifo ? fs::file_type::fifo
                                                          : fs::file_type::directory;
            for (const std::string& name : names)
                EXPECT_EQ(fs::symlink_status(in / name).type(), kind) << name;
            EXPECT_FALSE(fs::exists(journal));
            const std::string said = (in / "j.dat").string() +
                                     (put == Put::Link   ? " is a symbolic link"
                                      : put == Put::Fifo ? " is a FIFO"
                                                         : " is a folder");
            EXPECT_NE(joined(log).find(said), std::string::npos) << joined(log);
            EXPECT_EQ(joined(log).find("Undid"), std::string::npos) << joined(log);
            EXPECT_EQ(joined(log).find("runs again"), std::string::npos) << joined(log);
        }
    }
}

TEST_F(InterruptedMove, AMissingFolderKeepsTheJournalUntilTheFolderIsBack) {
    // The processed folder is on a disk or share that is not mounted at the restart: gone
    // altogether, or an empty mount point in its place.
    const struct Case {
        const char* phase;
        bool acrossFileSystems, emptyMountPoint;
    } cases[] = {{"place", false, false}, {"remove", false, false}, {"remove", false, true},
                 {"place", true, false},  {"remove", true, false},  {"remove", true, true}};
    for (const Case& c : cases) {
        if (c.acrossFileSystems && otherFileSystem(dir.path()).empty())
            continue;
        SCOPED_TRACE(std::string(c.phase) + (c.acrossFileSystems ? " across" : " one") +
                     (c.emptyMountPoint ? " empty mount point" : ""));
        killedAt(c.phase, c.acrossFileSystems);
        const fs::path away = out.string() + ".away";
        fs::rename(out, away);
        if (c.emptyMountPoint)
            fs::create_directory(out);
        const std::string waits = c.emptyMountPoint ? "neither " + (in / "j.dat").string() + " nor " +
                                                          (out / "j.dat").string() + " is there"
                                                    : "the folder " + out.string() + " is not there";
        for (int restart = 0; restart < 2; ++restart) {
            log.clear();
            EXPECT_EQ(RecoverJobMove(journal, log), JobMoveRecovery::Waiting);
            EXPECT_NE(joined(log).find(waits), std::string::npos) << joined(log);
            EXPECT_TRUE(fs::exists(journal));
            EXPECT_EQ(fileBytes(in / "j.txt"), "params");
            EXPECT_EQ(fileBytes(away / "j.dat"), "data");
        }
        fs::remove_all(out);
        fs::rename(away, out);
        log.clear();
        EXPECT_TRUE(recover());
        EXPECT_TRUE(fs::is_empty(in));
        EXPECT_EQ(fileBytes(out / "j.dat"), "data");
        EXPECT_EQ(fileBytes(out / "j.txt"), "params");
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_NE(joined(log).find("Completed the interrupted move of " + (in / "j.txt").string()),
                  std::string::npos)
            << joined(log);
    }
}

TEST_F(InterruptedMove, AFileRemovedFromBothPlacesEndsTheWaitOnceAndTheJournalIsKeptAside) {
    // Killed while the sources were removed; while the daemon was down the operator removed
    // the processed data file too. The move can never be completed: the daemon says so once,
    // with where the job's other file is, and takes jobs again.
    for (bool across : {false, true}) {
        if (across && otherFileSystem(dir.path()).empty())
            continue;
        SCOPED_TRACE(across ? "across" : "one");
        killedAt("remove", across);
        fs::remove(journal + ".cannot-complete");
        fs::remove(out / "j.dat");
        EXPECT_TRUE(recover());
        const std::string said = joined(log);
        EXPECT_NE(said.find("The interrupted move of " + (in / "j.dat").string() + " to " +
                            (out / "j.dat").string() + " cannot be completed"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find((in / "j.txt").string() + " is there, " + (out / "j.txt").string() + " is there"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("kept as " + journal + ".cannot-complete"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_TRUE(fs::exists(journal + ".cannot-complete"));
        // Nothing more moved or removed.
        EXPECT_EQ(fileBytes(in / "j.txt"), "params");
        EXPECT_EQ(fileBytes(out / "j.txt"), "params");
        log.clear();
        EXPECT_EQ(RecoverJobMove(journal, log), JobMoveRecovery::NoJournal);
        EXPECT_TRUE(log.empty()) << joined(log);
    }
}

TEST_F(MoveRecovery, ADamagedJournalNamesWhereEachOfItsFilesIsAndIsKeptAside) {
    // A journal cut short in the middle of an identity: the data file already in place, the
    // parameter file still in the incoming folder.
    job();
    MoveJournal j = journalOf("remove");
    fs::rename(in / "j.dat", out / "j.dat");
    std::string text = MoveJournalText(j);
    text.resize(text.size() - 8);
    std::ofstream(journal, std::ios::binary) << text;
    ASSERT_FALSE(ParseMoveJournal(text));
    EXPECT_TRUE(recover());
    const std::string said = joined(log);
    for (const std::string& where : {(in / "j.dat").string() + " is not there", (out / "j.dat").string() + " is there",
                                     (in / "j.txt").string() + " is there"})
        EXPECT_NE(said.find(where), std::string::npos) << where << "\n" << said;
    EXPECT_NE(said.find("It is kept as " + journal + ".damaged"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(fileBytes(journal + ".damaged"), text);
    EXPECT_EQ(fileBytes(in / "j.txt"), "params");
    EXPECT_EQ(fileBytes(out / "j.dat"), "data");
}

TEST_F(MoveRecovery, AWholeJournalThatNamesNoFileIsToldAndKeptAndMovesNothing) {
    // The job's pair split between the folders, and a journal of either form that parses but
    // names no file: the log says so, the journal is kept, and both files stay where they are.
    for (bool identified : {true, false}) {
        SCOPED_TRACE(identified ? "identified" : "earlier form");
        fs::remove_all(in);
        fs::remove_all(out);
        fs::remove(journal + ".damaged");
        SetUp();
        log.clear();
        job();
        fs::rename(in / "j.dat", out / "j.dat");
        MoveJournal empty;
        empty.phase = "place";
        empty.identified = identified;
        write(empty);
        ASSERT_TRUE(ParseMoveJournal(fileBytes(journal)));
        EXPECT_TRUE(recover());
        const std::string said = joined(log);
        EXPECT_NE(said.find(journal + " is a move journal (\"place\") that names no file"), std::string::npos) << said;
        EXPECT_NE(said.find("It is kept as " + journal + ".damaged"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(fileBytes(in / "j.txt"), "params");
        EXPECT_EQ(fileBytes(out / "j.dat"), "data");
    }
}

TEST_F(MoveRecovery, ARunCutShortIsNamedWithTheOutputsItLeft) {
    job();
    MoveJournalFile file(journal);
    NoteJobRun(file, (in / "j").string(), (out / "j").string(), (dir / "failed" / "j").string(), log);
    ASSERT_TRUE(fs::exists(journal));
    put(out / "j.jpg", "picture");
    put(out / "j_processed.csv", "list");
    put(out / "j_1_processed.csv", "another job's list");
    EXPECT_TRUE(recover());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Outputs of an interrupted run of " + (in / "j.dat").string() + ": " +
                          (out / "j.jpg").string() + ", " + (out / "j_processed.csv").string());
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_FALSE(fs::exists(journal));
}

TEST_F(MoveRecovery, AJournalThatCannotBeWrittenIsToldOnceAndTheMoveGoesAhead) {
    fs::create_directory(journal); // no file can take its name
    MoveJournalFile file(journal);
    for (const char* name : {"a", "b"}) {
        put(in / (std::string(name) + ".dat"), "data");
        EXPECT_TRUE(MoveJobFiles((out / name).string(), (in / name).string(), log, file));
        EXPECT_TRUE(fs::exists(out / (std::string(name) + ".dat")));
    }
    const std::string all = joined(log);
    EXPECT_NE(all.find("Cannot write the move journal"), std::string::npos) << all;
    EXPECT_EQ(all.find("Cannot write the move journal"), all.rfind("Cannot write the move journal"));
}

TEST_F(MoveRecovery, ABadJournalMovesNothing) {
    job();
    link(".dat");
    for (const std::string& text : {std::string("place 2\n") + (in / "j.dat").string() + '\0' +
                                        (out / "j.dat").string() + '\0' + "1 2 x 4" + '\0' + "-" + '\0',
                                    std::string("undo\n"), std::string("remove")}) {
        std::ofstream(journal, std::ios::binary) << text;
        EXPECT_TRUE(recover());
        EXPECT_TRUE(fs::exists(in / "j.dat"));
        EXPECT_TRUE(fs::exists(out / "j.dat"));
        EXPECT_FALSE(fs::exists(journal));
    }
}

// The names created in, and the names taken from, two folders while `work` runs.
struct NameEvents {
    std::vector<std::string> created, movedIn, movedOut, removed;
};
template <class Work> NameEvents watchNames(const fs::path& from, const fs::path& to, Work work) {
    NameEvents seen;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return seen;
    const int src = ::inotify_add_watch(fd, from.c_str(), IN_DELETE | IN_MOVED_FROM);
    ::inotify_add_watch(fd, to.c_str(), IN_CREATE | IN_MOVED_TO);
    work();
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            const std::string name = ev->len ? ev->name : "";
            if (ev->mask & IN_CREATE)
                seen.created.push_back(name);
            if (ev->mask & IN_MOVED_TO)
                seen.movedIn.push_back(name);
            if (ev->mask & IN_MOVED_FROM)
                seen.movedOut.push_back(name);
            if ((ev->mask & IN_DELETE) && ev->wd == src)
                seen.removed.push_back(name);
            p += sizeof(inotify_event) + ev->len;
        }
    }
    ::close(fd);
    return seen;
}

TEST_F(MoveRecovery, OnOneFileSystemAFileMovesWithoutEverHavingASecondName) {
    // A second name would let a copy written over the source in place change the moved file.
    job();
    const NameEvents jobMove = watchNames(
        in, out, [&] { EXPECT_TRUE(MoveJobFiles((out / "j").string(), (in / "j").string(), log, journal)); });
    EXPECT_TRUE(jobMove.created.empty());
    EXPECT_TRUE(jobMove.removed.empty());
    EXPECT_EQ(jobMove.movedIn, (std::vector<std::string>{"j.dat", "j.txt"}));
    EXPECT_EQ(fileBytes(out / "j.dat"), "data");

    put(in / "one.dat", "one");
    std::string why;
    const NameEvents single = watchNames(in, out, [&] {
        EXPECT_TRUE(MoveFileNoReplace((in / "one.dat").string(), (out / "one.dat").string(), why)) << why;
    });
    EXPECT_TRUE(single.created.empty());
    EXPECT_EQ(single.movedIn, std::vector<std::string>{"one.dat"});
    // Never over a file that is there.
    put(in / "one.dat", "two");
    EXPECT_FALSE(MoveFileNoReplace((in / "one.dat").string(), (out / "one.dat").string(), why));
    EXPECT_EQ(fileBytes(out / "one.dat"), "one");
    EXPECT_EQ(fileBytes(in / "one.dat"), "two");
}

TEST_F(MoveRecovery, AJobFileChangedWhileItIsMovedKeepsThePairInTheIncomingFolder) {
    // The parameter file is written over between the run and the move: the data file stays too.
    job();
    const JobInputs taken = TakeJobInputs((in / "j").string());
    fs::last_write_time(in / "j.txt", fs::last_write_time(in / "j.txt") + std::chrono::seconds(1));
    MoveJournalFile file(journal);
    MoveFault fault;
    EXPECT_FALSE(MoveJobFiles((out / "j").string(), taken, log, file, &fault));
    EXPECT_TRUE(fault.changed);
    EXPECT_EQ(fileBytes(in / "j.dat"), "data");
    EXPECT_EQ(fileBytes(in / "j.txt"), "params");
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_NE(joined(log).find("the job runs again as the next job"), std::string::npos) << joined(log);
}

ssize_t failingRead(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

TEST_F(MoveRecovery, AJobFileThatCannotBeReadIsNamedAsTheFault) {
    const fs::path other = "/dev/shm";
    struct stat a {
    }, b{};
    if (::stat(dir.path().c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    out = other / ("vantorix-unreadable-" + std::to_string(::getpid()));
    fs::create_directories(out);
    struct Cleanup {
        fs::path p;
        ~Cleanup() {
            JobFileRead = ::read;
            fs::remove_all(p);
        }
    } cleanup{out};
    job();
    JobFileRead = failingRead;
    MoveJournalFile file(journal);
    MoveFault fault;
    EXPECT_FALSE(MoveJobFiles((out / "j").string(), TakeJobInputs((in / "j").string()), log, file, &fault));
    EXPECT_TRUE(fault.sourceUnreadable);
    EXPECT_EQ(fault.error, EIO);
    EXPECT_NE(fault.why.find((in / "j.dat").string() + " cannot be read: " + std::strerror(EIO)),
              std::string::npos)
        << fault.why;
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_EQ(ReadErrorOf((in / "j.txt").string()), EIO);
    JobFileRead = ::read;
    EXPECT_EQ(ReadErrorOf((in / "j.txt").string()), 0);
    EXPECT_EQ(ReadErrorOf(in.string()), EISDIR);
}

TEST_F(MoveRecovery, OnlyTheTemporariesOfTheJournalsOwnWritesAreRemoved) {
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010d", static_cast<int>(gone));
    const std::string part = std::string(".part") + digits + "-3";
    job();
    MoveJournalFile file(journal);
    NoteJobRun(file, (in / "j").string(), (out / "j").string(), (dir / "failed" / "j").string(), log);
    // The run's own list cut short, and those of other writers in the shared output folder.
    for (const std::string& name : {"j_processed.csv" + part, std::string("notes.csv.part0000999999-1"),
                                    "j2_processed.csv" + part, "k.jpg" + part})
        put(out / name, "x");
    EXPECT_TRUE(recover());
    EXPECT_FALSE(fs::exists(out / ("j_processed.csv" + part)));
    EXPECT_NE(joined(log).find("Removed " + (out / ("j_processed.csv" + part)).string()), std::string::npos);
    for (const std::string& name :
         {std::string("notes.csv.part0000999999-1"), "j2_processed.csv" + part, "k.jpg" + part})
        EXPECT_TRUE(fs::exists(out / name)) << name;

    // A move's copy cut short before it took its name, beside the destination.
    write(journalOf("place"));
    put(out / ("j.dat" + part), "da");
    EXPECT_TRUE(recover());
    EXPECT_FALSE(fs::exists(out / ("j.dat" + part)));
    EXPECT_TRUE(fs::exists(out / "notes.csv.part0000999999-1"));
}

TEST(MoveJournalText, ReadsBothFormsAndRefusesWhatIsCutShort) {
    MoveJournal j;
    j.phase = "remove";
    j.entries.push_back({"in/a b.dat", "out/a b.dat", FileIdentity{1, 2, 3, -4}, std::nullopt});
    j.entries.push_back({"in/a\nb.txt", "out/a\nb.txt", std::nullopt, FileIdentity{5, 6, 0, 7}});
    const std::string text = MoveJournalText(j);
    EXPECT_EQ(ParseMoveJournal(text), j);
    const std::size_t lastField = text.rfind('\0', text.size() - 2) + 1; // a file's fields cut short
    for (std::size_t cut : {std::size_t{0}, text.find('\n'), text.size() - 1, lastField})
        EXPECT_FALSE(ParseMoveJournal(text.substr(0, cut))) << cut;

    const auto earlier = ParseMoveJournal(std::string("place\nin/a.dat\0out/a.dat\0", 25));
    ASSERT_TRUE(earlier);
    EXPECT_FALSE(earlier->identified);
    ASSERT_EQ(earlier->entries.size(), 1u);
    EXPECT_EQ(earlier->entries[0].to, "out/a.dat");
    EXPECT_FALSE(earlier->entries[0].source);
}

TEST(LeftoverTemporaries, OnlyThoseOfAProcessThatIsGoneAreRemoved) {
    testsupport::ScratchDir dir;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    auto partOf = [](int pid) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%010d", pid);
        return std::string(".part") + digits + "-3";
    };
    const std::vector<std::string> names = {
        "j_processed.csv" + partOf(child),        // cut short: removed
        "petro_daemon_aside.txt" + partOf(child), // removed only where its prefix is asked for
        "j.jpg" + partOf(::getpid()),             // this process still writes it
        "j.part1",                                // not a temporary's name
    };
    for (const std::string& n : names)
        std::ofstream(dir / n) << "x";
    EXPECT_EQ(RemoveLeftoverTemporaries(dir.path().string(), "j"),
              std::vector<std::string>{(dir / names[0]).string()});
    EXPECT_EQ(RemoveLeftoverTemporaries(dir.path().string()),
              std::vector<std::string>{(dir / names[1]).string()});
    EXPECT_TRUE(fs::exists(dir / names[2]));
    EXPECT_TRUE(fs::exists(dir / names[3]));
}

} // namespace
