// The life of an unattended job without a window: the runner takes a job's files as it reads
// them, and holds its folders against a second daemon in another process.
#include "analysis/batch/jobs/job_results.h"
#include "analysis/batch/jobs/petro_job_runner.h"
#include "support/file_bytes.h"
#include "support/watched_folder.h"
#include "support/quarn_writer.h"
#include "platform/text/replacing_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using testsupport::fileBytes;

std::string runnerLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

// Steps that process nothing and write no output: what the runner does around them is seen.
class QuietSteps : public JobSteps {
public:
    explicit QuietSteps(fs::path out) : out_(std::move(out)) {}
    std::function<void(const std::string& dataPath)> during;
    std::vector<std::string> parameters; // the parameter texts the jobs were given

    void status(const std::string&) override {}
    bool begin(const std::string&, int) override { return false; }
    bool loadParameters(const std::string&, const std::string* text, const JobInputs&, std::string&) override {
        parameters.push_back(text ? *text : "(read by name)");
        return true;
    }
    JobPlan plan(const std::string& dataPath, bool) override {
        JobPlan p;
        p.jobName = fs::path(dataPath).stem().string();
        p.inputBase = (fs::path(dataPath).parent_path() / p.jobName).string();
        p.outputFolder = (out_ / "processed").string();
        p.failFolder = (out_ / "failed").string();
        p.switches.spectrumPicture = false;
        return p;
    }
    int process(const std::string& dataPath, bool, JobOutputsOwner&, std::vector<std::string>&) override {
        if (during)
            during(dataPath);
        return kJobSucceeded;
    }
    bool savePicture(const std::string&, std::string&, bool& shown) override {
        shown = false;
        return false;
    }
    void end(int) override {}

private:
    fs::path out_;
};

class JobRunner : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    fs::path state = dir / "settings", in = dir / "incoming";
    std::vector<std::string> log;
    PetroJobRunner runner{[this](const std::string& line) { log.push_back(line); }};
    QuietSteps steps{dir.path()};
    void SetUp() override {
        fs::create_directories(state);
        fs::create_directories(in);
    }
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // A job whose files are `age` seconds old.
    void drop(const std::string& name, int age) {
        for (const char* ext : {".dat", ".txt"}) {
            put(in / (name + ext), std::string(name) + ext);
            fs::last_write_time(in / (name + ext), fs::file_time_type::clock::now() - std::chrono::seconds(age));
        }
    }
    int twoLooks() {
        auto never = [] { return false; };
        runner.look(in.string(), {"General"}, steps, never);
        return runner.look(in.string(), {"General"}, steps, never);
    }
};

TEST_F(JobRunner, ALaterJobsFileReplacedByAFifoOrALinkWhileAnEarlierJobRunsIsLeftWithItsPair) {
    // Both jobs are seen complete and unchanged; while the older one runs, the later one's
    // parameter file is replaced by a FIFO (whose open would wait for a writer) or by a link
    // to another regular file (which a move would follow, splitting the pair).
    enum class Put { Fifo, Link };
    for (Put put : {Put::Fifo, Put::Link}) {
        SCOPED_TRACE(put == Put::Fifo ? "FIFO" : "link");
        fs::remove_all(in);
        fs::remove_all(dir / "processed");
        fs::create_directories(in);
        log.clear();
        drop("a", 60);
        drop("b", 30);
        const fs::path elsewhere = dir / "elsewhere.txt";
        this->put(elsewhere, "b.txt");
        std::atomic<bool> done{false}, opened{false};
        std::thread writer;
        steps.during = [&](const std::string& dataPath) {
            if (fs::path(dataPath).filename() != "a.dat")
                return;
            fs::remove(in / "b.txt");
            if (put == Put::Link) {
                fs::create_symlink(elsewhere, in / "b.txt");
                return;
            }
            ASSERT_EQ(::mkfifo((in / "b.txt").c_str(), 0600), 0);
            // A reader left waiting on the FIFO is let go after ten seconds, and seen.
            writer = std::thread([&] {
                const auto start = std::chrono::steady_clock::now();
                while (!done) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
                        continue;
                    const int fd = ::open((in / "b.txt").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        opened = true;
                        ::close(fd);
                    }
                }
            });
        };
        ASSERT_TRUE(runner.open(state.string()));
        ASSERT_TRUE(runner.watchFolder(in.string()));
        EXPECT_EQ(twoLooks(), 1);
        done = true;
        if (writer.joinable())
            writer.join();
        EXPECT_FALSE(opened) << "the runner waited on the later job's FIFO";
        EXPECT_EQ(fileBytes(dir / "processed" / "a.dat"), "a.dat");
        EXPECT_EQ(fileBytes(dir / "processed" / "a.txt"), "a.txt");
        // The later job is left whole where it was: its data file and what stands at its
        // parameter file's name; the link's file is neither moved nor read as parameters.
        EXPECT_EQ(fileBytes(in / "b.dat"), "b.dat");
        EXPECT_EQ(fs::symlink_status(in / "b.txt").type(),
                  put == Put::Fifo ? fs::file_type::fifo : fs::file_type::symlink);
        EXPECT_FALSE(fs::exists(dir / "processed" / "b.dat"));
        EXPECT_EQ(fileBytes(elsewhere), "b.txt");
        EXPECT_EQ(steps.parameters.back(), "a.txt");
        const std::string said = (in / "b.txt").string() +
                                 (put == Put::Fifo ? " is a FIFO" : " is a symbolic link") +
                                 "; the job is not taken, and its files stay in " + in.string() + ".";
        EXPECT_NE(runnerLines(log).find(said), std::string::npos) << runnerLines(log);
        runner.close();
    }
}

TEST_F(JobRunner, AJobIsGivenTheParameterFileItTookNotWhatItsNameLeadsToLater) {
    drop("a", 60);
    ASSERT_TRUE(runner.open(state.string()));
    EXPECT_EQ(twoLooks(), 1);
    ASSERT_EQ(steps.parameters.size(), 1u);
    EXPECT_EQ(steps.parameters[0], "a.txt");
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(in));
}

TEST_F(JobRunner, AJobsDataFileIsReadThroughTheFileTakenWhateverStandsAtItsNameSince) {
    drop("a", 60);
    const TakenJobFiles files = TakeJobFiles((in / "a").string(), nullptr);
    ASSERT_TRUE(files.taken()) << files.refusal;
    fs::remove(in / "a.dat");
    ASSERT_EQ(::mkfifo((in / "a.dat").c_str(), 0600), 0);
    const std::string from = files.inputs.dataReadingPath();
    ASSERT_NE(from, (in / "a.dat").string()) << "read through its name, where a FIFO now stands";
    EXPECT_EQ(fileBytes(from), "a.dat");
}

// The second daemon: this test program started again with the folders in its environment. It
// opens a runner on them, looks twice and writes what it did and logged.
constexpr const char* kSecondDaemon = "VANTORIX_SECOND_DAEMON";

TEST(SecondDaemonProcess, Runs) {
    const char* folders = std::getenv(kSecondDaemon);
    if (!folders)
        GTEST_SKIP() << "started by JobRunner tests only";
    std::istringstream in(folders);
    std::string state, incoming, report, hold;
    std::getline(in, state);
    std::getline(in, incoming);
    std::getline(in, report);
    std::getline(in, hold);
    std::vector<std::string> lines;
    PetroJobRunner runner([&](const std::string& line) { lines.push_back(line); });
    QuietSteps steps(fs::path(report).parent_path() / "second");
    const bool opened = runner.open(state);
    const bool watches = runner.watchFolder(incoming);
    int ran = 0;
    for (int look = 0; look < 2; ++look)
        ran += runner.look(incoming, {"General"}, steps, [] { return false; });
    {
        // Written whole before it takes its name: the first daemon reads it as soon as it is there.
        std::ofstream out(report + ".part", std::ios::binary);
        out << "opened " << opened << " watches " << watches << " ran " << ran << "\n" << runnerLines(lines);
    }
    fs::rename(report + ".part", report);
    // Asked to, it keeps the folders until it is killed.
    while (hold == "hold")
        ::pause();
}

class TwoDaemons : public JobRunner {
protected:
    fs::path report = dir / "second.txt";
    // Starts the second daemon on `secondState` and the incoming folder `incoming` (empty: the
    // first one's); waits for it to end unless it is to hold the folders (its process id is
    // returned then). `through`: a program that starts it (a new process namespace).
    pid_t second(const fs::path& secondState, bool hold = false, fs::path incoming = {},
                 std::vector<std::string> through = {}) {
        fs::remove(report);
        if (incoming.empty())
            incoming = in;
        const std::string folders = std::string(kSecondDaemon) + "=" + secondState.string() + "\n" +
                                    incoming.string() + "\n" + report.string() + "\n" + (hold ? "hold" : "");
        std::vector<std::string> env = {folders};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind(std::string(kSecondDaemon) + "=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        through.push_back(fs::read_symlink("/proc/self/exe").string());
        through.push_back("--gtest_filter=SecondDaemonProcess.Runs");
        std::vector<char*> argv;
        for (std::string& a : through)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
        if (hold) {
            for (int i = 0; i < 3000 && !fs::exists(report); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return pid;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return 0;
    }
    std::string said() const { return fileBytes(report); }
    std::string firstLine() const { return said().substr(0, said().find('\n')); }
};

TEST_F(TwoDaemons, ASecondDaemonOnTheSameFoldersTakesNoJobAndNamesTheFirst) {
    // The first daemon has a job's move under way in its journal when the second starts.
    const fs::path journal = state / kMoveJournalFile;
    ASSERT_TRUE(runner.open(state.string()));
    ASSERT_TRUE(runner.watchFolder(in.string()));
    put(journal, "a journal of a job under way");
    drop("a", 60);
    const std::string pid = std::to_string(::getpid());
    // The same settings folder: neither the journal nor any job is touched.
    second(state);
    EXPECT_EQ(said().substr(0, said().find('\n')), "opened 0 watches 0 ran 0") << said();
    EXPECT_NE(said().find("The settings folder " + state.string() + " is in use by another daemon (process " + pid +
                          ")"),
              std::string::npos)
        << said();
    EXPECT_EQ(said().find("journal"), said().find("journal and held jobs alone")) << said();
    EXPECT_EQ(fileBytes(journal), "a journal of a job under way");
    // Settings of its own, the same incoming folder: it does not look there.
    const fs::path otherState = dir / "other settings";
    fs::create_directories(otherState);
    second(otherState);
    EXPECT_EQ(said().substr(0, said().find('\n')), "opened 1 watches 0 ran 0") << said();
    EXPECT_NE(said().find("The incoming folder " + in.string() + " is watched by another daemon (process " + pid +
                          "): this daemon does not look for jobs there."),
              std::string::npos)
        << said();
    EXPECT_TRUE(fs::exists(in / "a.dat"));
    EXPECT_FALSE(fs::exists(dir / "second"));
    // Once the first daemon lets go, the second one watches and runs the job.
    fs::remove(journal);
    runner.close();
    second(otherState);
    EXPECT_EQ(said().substr(0, said().find('\n')), "opened 1 watches 1 ran 1") << said();
    EXPECT_TRUE(fs::exists(dir / "second" / "processed" / "a.dat"));
}

TEST_F(TwoDaemons, TheFoldersOfADaemonThatDiedAreTakenOver) {
    const pid_t first = second(state, true);
    ASSERT_GT(first, 0);
    EXPECT_EQ(said().substr(0, said().find('\n')), "opened 1 watches 1 ran 0") << said();
    EXPECT_FALSE(runner.open(state.string()));
    EXPECT_NE(runnerLines(log).find("(process " + std::to_string(first) + ")"), std::string::npos) << runnerLines(log);
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    log.clear();
    EXPECT_TRUE(runner.open(state.string())) << runnerLines(log);
    EXPECT_TRUE(runner.watchFolder(in.string())) << runnerLines(log);
    EXPECT_TRUE(log.empty()) << runnerLines(log);
}

// A btrfs file system on a loop file, mounted for one test; `why` says why it could not be.
class BtrfsMount {
public:
    explicit BtrfsMount(const fs::path& dir) : image_(dir / "btrfs.img"), at_(dir / "btrfs") {
        std::string mkfs;
        for (const char* p : {"/usr/sbin/mkfs.btrfs", "/sbin/mkfs.btrfs", "/usr/bin/mkfs.btrfs"})
            if (fs::exists(p))
                mkfs = p;
        if (mkfs.empty()) {
            why = "mkfs.btrfs is not installed (btrfs-progs)";
            return;
        }
        fs::create_directories(at_);
        std::ofstream(image_, std::ios::binary).close();
        fs::resize_file(image_, 256u << 20);
        if (std::system((mkfs + " -q '" + image_.string() + "' >/dev/null 2>&1").c_str()) != 0) {
            why = "mkfs.btrfs failed";
            return;
        }
        if (std::system(("mount -o loop '" + image_.string() + "' '" + at_.string() + "' >/dev/null 2>&1").c_str()) !=
            0) {
            why = "cannot mount a loop file here (not root, or no loop device)";
            return;
        }
        mounted_ = true;
    }
    ~BtrfsMount() {
        if (mounted_)
            std::system(("umount -l '" + at_.string() + "' >/dev/null 2>&1").c_str());
    }
    BtrfsMount(const BtrfsMount&) = delete;
    BtrfsMount& operator=(const BtrfsMount&) = delete;
    bool mounted() const { return mounted_; }
    const fs::path& path() const { return at_; }
    std::string why;

private:
    fs::path image_, at_;
    bool mounted_ = false;
};

// The program that starts a process in a process namespace of its own, with its own /proc (as a
// sandbox does); empty when this machine does not allow it.
std::vector<std::string> ownPidNamespace() {
    const std::vector<std::string> through = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc"};
    if (!fs::exists(through[0]) || std::system("/usr/bin/unshare --pid --fork --mount-proc true >/dev/null 2>&1") != 0)
        return {};
    return through;
}

class UnseenHolder : public TwoDaemons {
protected:
    // The first daemon holds `state` and `in`, with a live temporary in its settings folder; a
    // second one, started through `through`, cannot find it in the kernel's lock list.
    void refusedThoughUnseen(const std::vector<std::string>& through, bool pidKnown) {
        fs::create_directories(state);
        fs::create_directories(in);
        ASSERT_TRUE(runner.open(state.string())) << runnerLines(log);
        ASSERT_TRUE(runner.watchFolder(in.string())) << runnerLines(log);
        const fs::path temporary = text::temporaryNameBeside((state / kSetAsideFile).string());
        put(temporary, "being written");
        drop("a", 60);
        const std::string first = pidKnown ? "another daemon (process " + std::to_string(::getpid()) + ")"
                                           : "another daemon";
        second(state, false, {}, through);
        EXPECT_EQ(firstLine(), "opened 0 watches 0 ran 0") << said();
        EXPECT_NE(said().find("The settings folder " + state.string() + " is in use by " + first), std::string::npos)
            << said();
        EXPECT_TRUE(fs::exists(temporary)) << "the second daemon removed the first one's live temporary";
        const fs::path otherState = dir / "other settings";
        fs::create_directories(otherState);
        second(otherState, false, {}, through);
        EXPECT_EQ(firstLine(), "opened 1 watches 0 ran 0") << said();
        EXPECT_NE(said().find("The incoming folder " + in.string() + " is watched by " + first), std::string::npos)
            << said();
        EXPECT_TRUE(fs::exists(in / "a.dat"));
        EXPECT_FALSE(fs::exists(dir / "second"));
        runner.close();
    }
};

TEST_F(UnseenHolder, ADaemonInAProcessNamespaceOfItsOwnIsRefused) {
    const std::vector<std::string> through = ownPidNamespace();
    if (through.empty())
        GTEST_SKIP() << "this machine does not let a test start a process in a pid namespace of its own "
                        "(unshare --pid --fork --mount-proc needs root or user namespaces)";
    refusedThoughUnseen(through, false);
}

TEST_F(UnseenHolder, ADaemonOnBtrfsIsRefusedAndNamesTheHolder) {
    BtrfsMount btrfs(dir.path());
    if (!btrfs.mounted())
        GTEST_SKIP() << "no btrfs image for this test: " << btrfs.why;
    state = btrfs.path() / "settings";
    in = btrfs.path() / "incoming";
    refusedThoughUnseen({}, true);
}

TEST_F(TwoDaemons, AProfileFolderIsHeldByTheDaemonThatTakesJobsFromIt) {
    const std::string pid = std::to_string(::getpid());
    const fs::path general = in / "General";
    fs::create_directories(general);
    const fs::path otherState = dir / "other settings";
    fs::create_directories(otherState);
    // The first daemon watches the incoming folder and its profile folder; a second one given
    // that profile folder as its incoming folder takes no job there.
    ASSERT_TRUE(runner.open(state.string()));
    EXPECT_EQ(twoLooks(), 0);
    for (const char* ext : {".dat", ".txt"})
        put(general / (std::string("g") + ext), std::string("g") + ext);
    second(otherState, false, general);
    EXPECT_EQ(firstLine(), "opened 1 watches 0 ran 0") << said();
    EXPECT_NE(said().find("another daemon (process " + pid + ")"), std::string::npos) << said();
    EXPECT_FALSE(fs::exists(dir / "second"));
    EXPECT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(dir / "processed" / "g.dat"), "g.dat");
    runner.close();
    // The other way round: a daemon that watches the profile folder as its incoming folder
    // keeps it from a daemon watching the folder above with that profile.
    const pid_t holder = second(otherState, true, general);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(firstLine(), "opened 1 watches 1 ran 0") << said();
    log.clear();
    ASSERT_TRUE(runner.open(state.string()));
    for (const char* ext : {".dat", ".txt"})
        put(general / (std::string("h") + ext), std::string("h") + ext);
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_NE(runnerLines(log).find("The profile folder " + general.string() + " is watched by another daemon (process " +
                                    std::to_string(holder) + ")"),
              std::string::npos)
        << runnerLines(log);
    EXPECT_TRUE(fs::exists(general / "h.dat"));
    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    twoLooks();
    EXPECT_EQ(fileBytes(dir / "processed" / "h.dat"), "h.dat") << runnerLines(log);
    EXPECT_NE(runnerLines(log).find("The profile folder " + general.string() + " is free again"), std::string::npos)
        << runnerLines(log);
}

TEST_F(TwoDaemons, AnIncomingFolderRenamedAwayAndMadeAnewIsHeldAgainAtTheNextLook) {
    ASSERT_TRUE(runner.open(state.string()));
    ASSERT_TRUE(runner.watchFolder(in.string()));
    fs::rename(in, dir / "incoming before");
    fs::create_directories(in);
    EXPECT_EQ(twoLooks(), 0);
    EXPECT_NE(runnerLines(log).find("The incoming folder " + in.string() + " is no longer the folder this daemon held"),
              std::string::npos)
        << runnerLines(log);
    const fs::path otherState = dir / "other settings";
    fs::create_directories(otherState);
    drop("a", 60);
    second(otherState);
    EXPECT_EQ(firstLine(), "opened 1 watches 0 ran 0") << said();
    EXPECT_FALSE(fs::exists(dir / "second"));
    EXPECT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(dir / "processed" / "a.dat"), "a.dat");
}

TEST_F(JobRunner, ADataFileWrittenOverInPlaceWhileItsJobRunsRunsAgainInsteadOfBeingMoved) {
    // Rewritten in place with the same size and its modification time set back, as a copy
    // that keeps times does: only its change time tells.
    drop("a", 60);
    bool rewritten = false;
    steps.during = [&](const std::string& dataPath) {
        if (rewritten)
            return;
        rewritten = true;
        struct stat before {};
        ASSERT_EQ(::stat(dataPath.c_str(), &before), 0);
        {
            std::ofstream out(dataPath, std::ios::binary | std::ios::in | std::ios::out);
            out << "A.dat";
        }
        // Until the clock the file system stamps with has moved on from the take.
        for (struct stat now {};;) {
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, dataPath.c_str(), times, 0), 0);
            ASSERT_EQ(::stat(dataPath.c_str(), &now), 0);
            if (now.st_ctim.tv_sec != before.st_ctim.tv_sec || now.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    ASSERT_TRUE(runner.open(state.string()));
    EXPECT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(in / "a.dat"), "A.dat");
    EXPECT_FALSE(fs::exists(dir / "processed" / "a.dat"));
    EXPECT_NE(runnerLines(log).find("Job a.dat goes back to run again"), std::string::npos) << runnerLines(log);
    EXPECT_EQ(twoLooks(), 1);
    EXPECT_EQ(fileBytes(dir / "processed" / "a.dat"), "A.dat");
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(in));
}

} // namespace
