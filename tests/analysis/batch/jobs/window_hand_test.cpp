// A job run beside the window: its steps' window work is handed to the window's thread, the
// window handles a stop while a step runs on the job's thread, and the job ends at its next
// step as a job cut short by a crash ends (its files where they were, its run in the journal for
// the next start).
#include "analysis/batch/jobs/handed_job_steps.h"
#include "analysis/batch/jobs/job_results.h"
#include "analysis/batch/jobs/petro_job_runner.h"
#include "analysis/batch/jobs/window_hand.h"
#include "support/file_bytes.h"
#include "support/quarn_writer.h"
#include "support/watched_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The window's thread as the test plays it: work handed to it (and a press of its own) waits in a
// queue until its loop takes it.
class HandQueue {
public:
    WindowHand::Post post() {
        return [this](std::function<void()> work) {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(work));
            ready_.notify_all();
        };
    }
    // Takes handed work until `done`.
    void loop(const std::function<bool()>& done) {
        while (!done()) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty(); });
                work = std::move(queue_.front());
                queue_.pop_front();
            }
            work();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
};

// Steps whose processing runs on the job's thread: a status, a long computation that touches no
// window, then the statuses of the later steps. Every other step must come on the window's thread.
class StepsOffTheWindow : public JobSteps {
public:
    StepsOffTheWindow(fs::path out, std::thread::id window) : out_(std::move(out)), window_(window) {}
    const WindowHand* hand = nullptr;
    std::function<void()> computing; // the long step, on the job's thread
    std::vector<std::string> statuses;
    bool offWindowStepOnWindow = false;
    int ended = 0, processed = 0;

    void status(const std::string& text) override {
        onWindow();
        statuses.push_back(text);
    }
    bool begin(const std::string&, int) override {
        onWindow();
        return false;
    }
    bool loadParameters(const std::string&, const std::string*, const JobInputs&, std::string&) override {
        onWindow();
        return true;
    }
    JobPlan plan(const std::string& dataPath, bool) override {
        onWindow();
        JobPlan p;
        p.jobName = fs::path(dataPath).stem().string();
        p.inputBase = (fs::path(dataPath).parent_path() / p.jobName).string();
        p.outputFolder = (out_ / "processed").string();
        p.failFolder = (out_ / "failed").string();
        p.switches.spectrumPicture = false;
        return p;
    }
    int process(const std::string&, bool, JobOutputsOwner&, std::vector<std::string>&) override {
        ++processed;
        hand->step([&] { status("Begin Kendrick"); });
        offWindowStepOnWindow = offWindowStepOnWindow || std::this_thread::get_id() == window_;
        if (computing)
            computing();
        hand->step([&] { status("Begin AssignMolForms"); });
        return kJobSucceeded;
    }
    bool savePicture(const std::string&, std::string&, bool& shown) override {
        onWindow();
        shown = false;
        return false;
    }
    void end(int) override {
        onWindow();
        ++ended;
    }
    int offWindow = 0; // window steps called elsewhere

private:
    void onWindow() {
        if (std::this_thread::get_id() != window_)
            ++offWindow;
    }
    fs::path out_;
    std::thread::id window_;
};

class JobBesideWindow : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;
    fs::path state = dir / "settings", in = dir / "incoming";
    std::vector<std::string> log;
    PetroJobRunner runner{[this](const std::string& line) { log.push_back(line); }};
    HandQueue window;
    WindowHand hand{window.post()};
    StepsOffTheWindow steps{dir.path(), std::this_thread::get_id()};
    HandedJobSteps handed{steps, hand};

    void SetUp() override {
        fs::create_directories(state);
        fs::create_directories(in);
        for (const char* ext : {".dat", ".txt"}) {
            std::ofstream(in / (std::string("a") + ext), std::ios::binary) << "a" << ext;
            fs::last_write_time(in / (std::string("a") + ext),
                                fs::file_time_type::clock::now() - std::chrono::seconds(60));
        }
        steps.hand = &hand;
        ASSERT_TRUE(runner.open(state.string()));
        ASSERT_TRUE(runner.watchFolder(in.string()));
        // The first look sees the job; the second, beside the window, takes it.
        EXPECT_EQ(runner.look(in.string(), {"General"}, steps, [] { return false; }), 0);
    }
    // The second look on the job's thread while this thread plays the window.
    int lookBesideWindow() {
        int ran = -1;
        RunBesideWindow(
            [&] { ran = runner.look(in.string(), {"General"}, handed, [&] { return hand.stopped(); }); }, hand,
            [&](const std::function<bool()>& done) { window.loop(done); });
        return ran;
    }
    std::string said() const {
        std::string all;
        for (const std::string& line : log)
            all += line + "\n";
        return all;
    }
};

TEST_F(JobBesideWindow, AJobRunsItsStepsOnTheWindowAndItsComputationBesideIt) {
    EXPECT_EQ(lookBesideWindow(), 1);
    EXPECT_EQ(steps.offWindow, 0) << "a step that touches a window ran on the job's thread";
    EXPECT_FALSE(steps.offWindowStepOnWindow);
    EXPECT_EQ(steps.ended, 1);
    EXPECT_EQ(testsupport::fileBytes(dir / "processed" / "a.dat"), "a.dat");
    EXPECT_TRUE(testsupport::OnlyTheDaemonsLockFileIn(in));
    EXPECT_NE(said().find("Job a.dat processed"), std::string::npos) << said();
}

TEST_F(JobBesideWindow, AStopTheWindowHandlesWhileAStepComputesEndsTheJobAtItsNextStep) {
    // The press reaches the window while the step computes, and the step waits until the window
    // has handled it: the window answers while the step runs, whatever the speed of either thread.
    std::mutex mutex;
    std::condition_variable handled;
    bool stopHandled = false;
    steps.computing = [&] {
        window.post()([&] {
            hand.stop();
            const std::lock_guard<std::mutex> lock(mutex);
            stopHandled = true;
            handled.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        handled.wait(lock, [&] { return stopHandled; });
    };
    const int ran = lookBesideWindow();
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(stopHandled);
    EXPECT_EQ(std::count(steps.statuses.begin(), steps.statuses.end(), "Begin AssignMolForms"), 0);
    EXPECT_EQ(steps.ended, 1) << "the job's panels are put back however it ends";
    EXPECT_EQ(steps.offWindow, 0);
    EXPECT_EQ(testsupport::fileBytes(in / "a.dat"), "a.dat");
    EXPECT_EQ(testsupport::fileBytes(in / "a.txt"), "a.txt");
    EXPECT_FALSE(fs::exists(dir / "processed" / "a.dat"));
    EXPECT_TRUE(!fs::exists(dir / "failed") || fs::is_empty(dir / "failed")) << "no error file";
    EXPECT_NE(said().find("Job a.dat was cut short by the daemon's stop"), std::string::npos) << said();
    runner.close();

    // The next start names the run cut short and runs the job again.
    std::vector<std::string> next;
    PetroJobRunner again{[&](const std::string& line) { next.push_back(line); }};
    ASSERT_TRUE(again.open(state.string()));
    std::string nextSaid;
    for (const std::string& line : next)
        nextSaid += line + "\n";
    EXPECT_NE(nextSaid.find("interrupted run of " + (in / "a.dat").string()), std::string::npos) << nextSaid;
    steps.computing = nullptr;
    EXPECT_EQ(again.look(in.string(), {"General"}, steps, [] { return false; }), 0);
    EXPECT_EQ(again.look(in.string(), {"General"}, steps, [] { return false; }), 1);
    EXPECT_EQ(testsupport::fileBytes(dir / "processed" / "a.dat"), "a.dat");
    again.close();
}

} // namespace
