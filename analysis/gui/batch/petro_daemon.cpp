#include "analysis/gui/batch/petro_daemon.h"

#include "analysis/batch/jobs/daemon_folders.h"
#include "analysis/batch/jobs/handed_job_steps.h"
#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/petro_job_runner.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/process_drovane.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/panels/petro/pdaemon.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/panels/remote/drovane.h"
#include "platform/runtime/busy_guard.h"
#include "platform/runtime/popups.h"
#include "platform/text/control_escapes.h"
#include "platform/ui/events.h"
#include "platform/ui/interface_thread.h"
#include "platform/ui/panels.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

int PDaemonPanelHandle = -1;
void (*PetroJobStepHook)(const std::string& status) = nullptr;

namespace {

bool exitPending = false;
// While a look runs its jobs beside the window: the hand its jobs give their panel work to.
WindowHand* jobHand = nullptr;
bool lookUnderWay = false;

// The job runner of the daemon window's session.
std::unique_ptr<PetroJobRunner> jobRunner;

PetroJobRunner& runner() {
    if (!jobRunner)
        jobRunner = std::make_unique<PetroJobRunner>(PetroDaemonLog);
    return *jobRunner;
}

int savedDrops = 1;
std::deque<std::string> logLines;
constexpr std::size_t kLogLinesShown = 300;

std::string nowText() {
    const std::time_t t = std::time(nullptr);
    char buffer[32] = {};
    ctime_r(&t, buffer);
    std::string s = buffer;
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// Why the log file was last refused; told once on the status window until it is written again.
std::string logRefusal;

// Appends a line to the log file in the processed folder. Only a regular file is written: a
// link planted in its place would lead the daemon's writes onto another file, and a pipe or a
// device could hold it up. Returns why the line was not written, empty when it was.
std::string appendLogFile(const std::string& line) {
    if (!ui::isValidPanel(DrovanePanelHandle))
        return {};
    const std::string folder = ReadDrovaneFolders().output;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/petro_daemon.log";
    // A folder that cannot be made is the reason, not the file's "no such file" that follows.
    if (ec)
        return "Cannot write the log " + path + ": " + std::strerror(ec.value()) +
               "; its lines are shown here only.";
    // A log only grows: each line is appended whole.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    const int openError = errno;
    struct stat st {};
    std::string refused;
    if (fd < 0)
        refused = openError == ELOOP   ? "it is a symbolic link"
                  : openError == ENXIO ? "it is not a regular file"
                                       : std::strerror(openError);
    else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        refused = "it is not a regular file";
    if (!refused.empty()) {
        if (fd >= 0)
            ::close(fd);
        return "Cannot write the log " + path + ": " + refused + "; its lines are shown here only.";
    }
    const std::string text = line + "\n";
    const ssize_t n = ::write(fd, text.data(), text.size());
    const int error = n < 0 ? errno : n < static_cast<ssize_t>(text.size()) ? ENOSPC : 0;
    ::close(fd);
    if (error != 0)
        return "Cannot write the log " + path + ": " + std::strerror(error) +
               "; its lines are shown here only.";
    return {};
}

// A line on the status window's log, the newest last.
void showLogLine(const std::string& line) {
    logLines.push_back(line);
    while (logLines.size() > kLogLinesShown)
        logLines.pop_front();
}

DaemonFolderSettings savedFolders;

std::string stateFile(const char* name) {
    return ProjectDirPath.empty() ? std::string() : ProjectDirPath + "/" + name;
}

std::string foldersFile() {
    return stateFile(kDaemonFoldersFile);
}

DaemonFolderSettings panelFolders() {
    DaemonFolderSettings f;
    const int p = DrovanePanelHandle;
    ui::getCtrlString(p, DROVANE_LOCALDR, f.drive);
    ui::getCtrlString(p, DROVANE_REMOTEDR, f.remote);
    ui::getCtrlString(p, DROVANE_INPUTDIR, f.input);
    ui::getCtrlString(p, DROVANE_OUTPUTDIR, f.output);
    ui::getCtrlString(p, DROVANE_FAILDIR, f.fail);
    return f;
}

// The folders the operator set last time go back onto the panel.
void recallFolders() {
    savedFolders = panelFolders();
    if (foldersFile().empty())
        return;
    if (const auto f = ReadDaemonFolders(foldersFile(), savedFolders)) {
        const int p = DrovanePanelHandle;
        ui::setCtrlVal(p, DROVANE_LOCALDR, f->drive);
        ui::setCtrlVal(p, DROVANE_REMOTEDR, f->remote);
        ui::setCtrlVal(p, DROVANE_INPUTDIR, f->input);
        ui::setCtrlVal(p, DROVANE_OUTPUTDIR, f->output);
        ui::setCtrlVal(p, DROVANE_FAILDIR, f->fail);
        savedFolders = *f;
    }
}

// Tells where jobs are looked for, making the incoming folder when it is not there yet (a
// fresh set-up has none, and a missing folder would otherwise be watched in silence).
void announceIncoming(const std::string& input) {
    std::error_code ec;
    if (!input.empty() && !std::filesystem::is_directory(input, ec)) {
        std::filesystem::create_directories(input, ec);
        if (ec) {
            PetroDaemonLog("Cannot make the incoming folder " + input + ": " + ec.message());
            return;
        }
    }
    // One daemon a folder: another daemon's folder is named in the log and not looked in.
    if (runner().watchFolder(input))
        PetroDaemonLog("Looking for jobs in " + input);
}

// Keeps the panel's folders for the next session once they changed.
void keepFolders() {
    if (!ui::isValidPanel(DrovanePanelHandle) || foldersFile().empty())
        return;
    const DaemonFolderSettings now = panelFolders();
    if (now == savedFolders)
        return;
    if (now.drive != savedFolders.drive || now.input != savedFolders.input)
        announceIncoming(ReadDrovaneFolders().input);
    if (WriteDaemonFolders(foldersFile(), now))
        savedFolders = now;
    else
        PetroDaemonLog("Cannot keep the job folders in " + foldersFile());
}

void leaveDaemonMode() {
    keepFolders();
    if (ui::isValidPanel(PDaemonPanelHandle))
        ui::setCtrlAttr(PDaemonPanelHandle, PDAEMON_TIMER, ui::Attr::Enabled, 0);
    if (ui::isValidPanel(DrovanePanelHandle))
        ui::discardPanel(DrovanePanelHandle);
    DrovanePanelHandle = -1;
    if (ui::isValidPanel(PDaemonPanelHandle))
        ui::discardPanel(PDaemonPanelHandle);
    PDaemonPanelHandle = -1;
    exitPending = false;
    // The daemon's folders are let go: another daemon may watch them now.
    runner().close();
    if (ui::isValidPanel(ParentPanelHandle)) {
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::AcceptDrops, savedDrops);
        ui::displayPanel(ParentPanelHandle);
    }
}

// Work a job hands over runs when the window handles its events, but never inside another
// command's wait: a command the user starts handles pending events under its busy guard before
// it runs, and a step run there would find the program busy and stop. It waits for the next turn.
void handToWindow(std::function<void()> work) {
    ui::postToInterfaceThread([work = std::move(work)]() mutable {
        if (ui::isBusy()) {
            handToWindow(std::move(work));
            return;
        }
        work();
    });
}

void requestExit() {
    if (lookUnderWay) {
        // The job under way ends at its next step, as a job cut short does: its files stay in
        // the incoming folder and the next start settles what it left.
        if (!exitPending)
            PetroDaemonLog(jobHand ? "The daemon stops: a job under way ends at its next step and runs again at "
                                     "the next start."
                                   : "The daemon stops after the current job.");
        exitPending = true;
        if (jobHand)
            jobHand->stop();
        return;
    }
    leaveDaemonMode();
}

} // namespace

void RunPetroDaemon() {
    if (ui::isValidPanel(PDaemonPanelHandle)) {
        ui::displayPanel(PDaemonPanelHandle);
        return;
    }
    if (ui::isValidPanel(ParentPanelHandle)) {
        ui::Value drops = 1;
        if (ui::getPanelAttr(ParentPanelHandle, ui::Attr::AcceptDrops, drops) == 0 &&
            std::holds_alternative<int>(drops))
            savedDrops = std::get<int>(drops);
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::AcceptDrops, 0);
    }
    PDaemonPanelHandle = ui::loadPanel(0, kPetroUir, PDAEMON);
    if (LoadDrovane() < 0 || PDaemonPanelHandle < 0) {
        ui::messagePopup("Petro Daemon", "The daemon's panels could not be loaded.");
        leaveDaemonMode();
        return;
    }
    DrovaneBypassFlag = 0;
    recallFolders();
    logLines.clear();
    logRefusal.clear();
    jobRunner = std::make_unique<PetroJobRunner>(PetroDaemonLog);
    // One daemon a settings folder: a second one leaves the first one's journal alone.
    const bool ownSettings = runner().open(ProjectDirPath);
    if (ui::isValidPanel(ParentPanelHandle))
        ui::hidePanel(ParentPanelHandle);
    ui::setPanelAttr(PDaemonPanelHandle, ui::Attr::Top, 100);
    ui::setPanelAttr(PDaemonPanelHandle, ui::Attr::Left, 100);
    ui::displayPanel(PDaemonPanelHandle);
    const DrovaneFolders f = ReadDrovaneFolders();
    if (ownSettings)
        announceIncoming(f.input);
}

int ExitDaemon_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT)
        requestExit();
    return 0;
}

int Pdaemon_callback(int, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE)
        requestExit();
    return 0;
}

int ViewControl_callback(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && ui::isValidPanel(DrovanePanelHandle))
        ui::displayPanel(DrovanePanelHandle);
    return 0;
}

int CheckForPetroJobs(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_TIMER_TICK)
        LookForPetroJobs();
    return 0;
}

int LookForPetroJobs() {
    if (lookUnderWay || runner().running() || !ui::isValidPanel(DrovanePanelHandle))
        return 0;
    keepFolders();
    const DrovaneFolders folders = ReadDrovaneFolders();
    const std::vector<std::string> profiles = DrovaneProfiles();
    const std::unique_ptr<JobSteps> drovane = MakeDrovaneJobSteps("", 0);
    // The look and its jobs run on a thread of their own; each step's panel work is handed back
    // here, and between those the status window repaints and answers.
    WindowHand hand(handToWindow);
    HandedJobSteps steps(*drovane, hand);
    int ran = 0;
    lookUnderWay = true;
    jobHand = &hand;
    struct Over {
        ~Over() {
            jobHand = nullptr;
            lookUnderWay = false;
        }
    } over;
    RunBesideWindow([&] { ran = runner().look(folders.input, profiles, steps, [&] { return hand.stopped(); }); },
                    hand, ui::handleEventsUntil);
    if (ui::isValidPanel(PDaemonPanelHandle))
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_FILES, runner().seen());
    if (ran > 0 && ui::isValidPanel(PDaemonPanelHandle)) {
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_CURRENT, std::string());
        UpdatePDaemonStatus("Waiting for jobs");
    }
    if (exitPending)
        leaveDaemonMode();
    return ran;
}

void OnDaemonWindow(const std::function<void()>& work) {
    if (jobHand)
        jobHand->run(work);
    else
        work();
}

void UpdatePDaemonStatus(const std::string& text) {
    if (jobHand && !jobHand->onWindowThread()) {
        jobHand->step([&] { UpdatePDaemonStatus(text); });
        return;
    }
    if (PetroJobStepHook)
        PetroJobStepHook(text);
    if (ui::isValidPanel(PDaemonPanelHandle)) {
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_FILEACTION, text);
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_TIME, nowText());
    }
    // Beside the window its own loop handles the events; a job run here lets them in now.
    if (!jobHand)
        ui::processSystemEvents();
}

void PetroDaemonLog(const std::string& line) {
    if (jobHand && !jobHand->onWindowThread()) {
        jobHand->run([&] { PetroDaemonLog(line); });
        return;
    }
    // Names in the line hold whatever bytes the job's files were given: none starts a line.
    const std::string stamped = nowText() + "  " + text::escapeControls(line);
    const std::string refused = appendLogFile(stamped);
    if (!refused.empty() && refused != logRefusal)
        showLogLine(nowText() + "  " + refused);
    logRefusal = refused;
    showLogLine(stamped);
    if (ui::isValidPanel(PDaemonPanelHandle)) {
        std::string all;
        for (const std::string& l : logLines)
            all += l + "\n";
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_LOG, all);
    }
}

MoveJournalFile& PetroDaemonJournal() {
    return runner().journal();
}

int ProcessDaemon(const std::string& jobName, const std::string& parameterPath, const std::string& dataPath,
                  const std::string& referencePath, int referenceMode, const JobInputs* taken) {
    const JobInputs inputs =
        taken ? *taken : TakeJobInputs((std::filesystem::path(dataPath).parent_path() / JobNameOf(jobName)).string());
    const std::unique_ptr<JobSteps> steps = MakeDrovaneJobSteps(referencePath, referenceMode);
    return runner().runJob(jobName, dataPath, parameterPath, -1, inputs, nullptr, *steps);
}

int KillDaemon() {
    return ExitDaemon_callback(PDaemonPanelHandle, PDAEMON_EXIT, ui::EVENT_COMMIT, nullptr, 0, 0);
}
