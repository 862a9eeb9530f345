#include "analysis/gui/batch/petro_daemon.h"

#include "analysis/batch/jobs/daemon_folders.h"
#include "analysis/batch/jobs/incoming_jobs.h"
#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_moves.h"
#include "analysis/batch/jobs/job_outputs_owner.h"
#include "analysis/batch/jobs/job_results.h"
#include "analysis/batch/jobs/leftover_temporaries.h"
#include "analysis/gui/batch/drovane_callbacks.h"
#include "analysis/gui/batch/job_panel_scope.h"
#include "analysis/gui/batch/job_popups.h"
#include "analysis/gui/batch/process_drovane.h"
#include "analysis/gui/petro/halvorn_callbacks.h"
#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/panels/petro/pdaemon.h"
#include "analysis/panels/petro_panels.h"
#include "analysis/panels/remote/drovane.h"
#include "platform/runtime/popups.h"
#include "platform/text/control_escapes.h"
#include "platform/ui/events.h"
#include "platform/ui/panels.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

int PDaemonPanelHandle = -1;
void (*PetroJobStepHook)(const std::string& status) = nullptr;

namespace {

IncomingWatch watch;
bool jobRunning = false;
bool exitPending = false;

// A job keeps the status window's timer from taking another one while it processes events,
// however it was started.
class JobRunningScope {
public:
    JobRunningScope() : was_(jobRunning) { jobRunning = true; }
    ~JobRunningScope() { jobRunning = was_; }
    JobRunningScope(const JobRunningScope&) = delete;
    JobRunningScope& operator=(const JobRunningScope&) = delete;

private:
    bool was_;
};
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

// The controls of DROVANE that belong to the daemon, not to a job: its folders, the operator
// profile it is serving, and its switches. A job's parameters never change them.
constexpr int kDaemonControls[] = {DROVANE_LOCALDR,     DROVANE_REMOTEDR,  DROVANE_INPUTDIR,
                                   DROVANE_OUTPUTDIR,   DROVANE_FAILDIR,   DROVANE_USER,
                                   DROVANE_BYPASSDEBUG, DROVANE_KILLDAEMON};

std::vector<ui::Value> daemonControls(int panel) {
    std::vector<ui::Value> values;
    for (int control : kDaemonControls) {
        ui::Value v = 0;
        ui::getCtrlVal(panel, control, v);
        values.push_back(v);
    }
    return values;
}

void restoreDaemonControls(int panel, const std::vector<ui::Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
        ui::setCtrlVal(panel, kDaemonControls[i], values[i]);
}

std::set<std::string> reportedLinks;

// Links where jobs are looked for are named once each, and left alone.
void reportLinks() {
    for (const std::string& link : watch.links())
        if (reportedLinks.insert(link).second)
            PetroDaemonLog(link + " is a symbolic link; it is not followed and stays where it is.");
}

std::string heldFolder(const std::string& dataPath) {
    return std::filesystem::path(dataPath).parent_path().string();
}

std::string heldName(const std::string& dataPath) {
    return std::filesystem::path(dataPath).filename().string();
}

// Held jobs let go to be tried again are named with the reason they were held for.
void reportReleased() {
    for (const auto& [path, held] : watch.released())
        PetroDaemonLog("Job " + heldName(path) + " was held in " + heldFolder(path) +
                       (held.reason.empty() ? "" : " (" + held.reason + ")") + "; it is tried again.");
}

// Temporaries of the daemon's own state files that a crash cut short, in its settings folder
// (those of a job's outputs and moves are the recovery's, by the journal: output folders are
// shared, and another writer's temporaries are not the daemon's to remove).
void removeLeftoverTemporaries() {
    if (ProjectDirPath.empty())
        return;
    for (const std::string& path : RemoveLeftoverTemporaries(ProjectDirPath, "petro_daemon"))
        PetroDaemonLog("Removed " + path + ", left by a write that a crash cut short.");
}

// An interrupted move that waits for a folder to be there again, and what its last try said.
bool moveWaits = false;
std::vector<std::string> waitingSaid;

// Settles the move the journal describes; false while it waits. A new job would write its own
// journal over this one, so none is taken meanwhile; each look tries again, and the log gets
// the recovery's lines only when they differ from the last try's.
bool settleInterruptedMove() {
    std::vector<std::string> log;
    moveWaits = RecoverJobMove(PetroDaemonJournal().path(), log) == JobMoveRecovery::Waiting;
    if (log != waitingSaid) {
        for (const std::string& line : log)
            PetroDaemonLog(line);
        if (moveWaits)
            PetroDaemonLog("No job is taken until then: a job's own move would replace that journal.");
    }
    waitingSaid = moveWaits ? log : std::vector<std::string>{};
    return !moveWaits;
}

// What a crash left half done is settled before any new job is taken: the temporaries of cut
// short writes of the daemon's own go, an interrupted move of a job's files is completed or undone, a run cut
// short is named with its outputs, and the held jobs are listed with the reason they are held.
void recoverState() {
    removeLeftoverTemporaries();
    waitingSaid.clear();
    settleInterruptedMove();
    const std::string aside = stateFile(kSetAsideFile);
    std::vector<std::string> refused;
    if (!aside.empty() && !watch.keepSetAsideIn(aside, &refused))
        PetroDaemonLog("Cannot read " + aside + ": jobs held before may run again.");
    for (const std::string& line : refused)
        PetroDaemonLog(line);
    reportReleased();
    for (const auto& [path, held] : watch.held())
        PetroDaemonLog("Job " + heldName(path) + " is held in " + heldFolder(path) +
                       " until its files change" + (held.reason.empty() ? "." : ": " + held.reason));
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
    if (ui::isValidPanel(ParentPanelHandle)) {
        ui::setPanelAttr(ParentPanelHandle, ui::Attr::AcceptDrops, savedDrops);
        ui::displayPanel(ParentPanelHandle);
    }
}

void requestExit() {
    if (jobRunning) {
        exitPending = true;
        PetroDaemonLog("The daemon stops after the current job.");
        return;
    }
    leaveDaemonMode();
}

// A job whose files could not be moved away stays in the incoming folder: held until its
// files change, or for a cause that passes tried again later, less and less often, and after
// a few tries only once its files change.
void holdJob(const IncomingJob& job) {
    const JobHold& hold = LastJobHold();
    const std::string reason = hold.reason.empty() ? "its files were not moved away" : hold.reason;
    const bool passing = IsPassingError(hold.error) && !hold.fileFault;
    if (!watch.setAside(job, reason, passing, hold.failBase))
        PetroDaemonLog("Cannot keep the held jobs in " + stateFile(kSetAsideFile) +
                       ": the job runs again after a restart.");
    const auto held = watch.held().find(job.dataPath());
    const int tries = held == watch.held().end() ? 1 : held->second.tries;
    if (passing && tries >= kHeldJobTries) {
        PetroDaemonLog("Job " + job.dataName + " was tried " + std::to_string(tries) +
                       " times; it stays in " + job.folder + " until its files change.");
        return;
    }
    const std::int64_t minutes = HeldJobRetryDelay(tries) / 60;
    PetroDaemonLog("Job " + job.dataName + " stays in " + job.folder + " until its files change" +
                   (passing ? " or for another try in " + std::to_string(minutes) + " minutes" : "") + ".");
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
    watch = IncomingWatch();
    reportedLinks.clear();
    logLines.clear();
    logRefusal.clear();
    recoverState();
    if (ui::isValidPanel(ParentPanelHandle))
        ui::hidePanel(ParentPanelHandle);
    ui::setPanelAttr(PDaemonPanelHandle, ui::Attr::Top, 100);
    ui::setPanelAttr(PDaemonPanelHandle, ui::Attr::Left, 100);
    ui::displayPanel(PDaemonPanelHandle);
    const DrovaneFolders f = ReadDrovaneFolders();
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
    if (jobRunning || !ui::isValidPanel(DrovanePanelHandle))
        return 0;
    if (moveWaits && !settleInterruptedMove())
        return 0;
    keepFolders();
    const DrovaneFolders folders = ReadDrovaneFolders();
    const std::vector<IncomingJob> jobs = watch.look(folders.input, DrovaneProfiles());
    reportLinks();
    reportReleased();
    if (ui::isValidPanel(PDaemonPanelHandle))
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_FILES, watch.seen());
    int ran = 0;
    for (const IncomingJob& job : jobs) {
        if (exitPending || !ui::isValidPanel(DrovanePanelHandle))
            break;
        // A job still there from a run this session (or killed in an earlier one) runs again
        // from the start; one whose files could not be moved away waits for a change.
        std::error_code ec;
        if (!std::filesystem::exists(job.dataPath(), ec) || !std::filesystem::exists(job.paramPath(), ec))
            continue;
        jobRunning = true;
        ui::setCtrlIndex(DrovanePanelHandle, DROVANE_USER, job.profile);
        PetroDaemonLog("Job " + job.dataPath());
        JobInputs taken = TakeJobInputs(job.folder + "/" + JobNameOf(job.dataName));
        if (const HeldJob* earlier = watch.retryOf(job.dataPath()))
            taken.earlierFailBase = earlier->failBase;
        int result = kJobFault;
        try {
            result = ProcessDaemon(job.dataName, job.paramPath(), job.dataPath(), "", 0, &taken);
        } catch (const std::exception& e) {
            PetroDaemonLog("Job " + job.dataName + " ended in an internal fault: " + e.what());
        } catch (...) {
            PetroDaemonLog("Job " + job.dataName + " ended in an internal fault.");
        }
        jobRunning = false;
        ++ran;
        // Files dropped under the job's name while it ran, or changed while they were moved,
        // stay in the incoming folder as a new job and are not held.
        const bool stayed = RegularFileIdentityOf(job.dataPath()) || RegularFileIdentityOf(job.paramPath());
        const bool changed = stayed && !SameJobInputs(taken);
        if (result != 0)
            PetroDaemonLog("Job " + job.dataName + " failed");
        else if (changed)
            PetroDaemonLog("Job " + job.dataName + " goes back to run again: its files changed before they " +
                           "were moved, and they stay in " + job.folder + ".");
        else
            PetroDaemonLog("Job " + job.dataName + " processed");
        if (std::filesystem::exists(job.dataPath(), ec) && !changed)
            holdJob(job);
    }
    if (ran > 0 && ui::isValidPanel(PDaemonPanelHandle)) {
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_CURRENT, std::string());
        UpdatePDaemonStatus("Waiting for jobs");
    }
    if (exitPending)
        leaveDaemonMode();
    return ran;
}

void UpdatePDaemonStatus(const std::string& text) {
    if (PetroJobStepHook)
        PetroJobStepHook(text);
    if (ui::isValidPanel(PDaemonPanelHandle)) {
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_FILEACTION, text);
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_TIME, nowText());
    }
    ui::processSystemEvents();
}

void PetroDaemonLog(const std::string& line) {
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
    static MoveJournalFile journal;
    journal.setPath(stateFile(kMoveJournalFile));
    return journal;
}

int ProcessDaemon(const std::string& jobName, const std::string& parameterPath, const std::string& dataPath,
                  const std::string& referencePath, int referenceMode, const JobInputs* taken) {
    const JobRunningScope running;
    const double start = ui::timer();
    if (LoadDrovane() < 0)
        return kJobParametersUnreadable;
    // The job's diagnostic lines stay off the screen, and nothing waits for an answer.
    JobPopupScope quiet([](const std::string& line) { PetroDaemonLog("  " + line); });
    const int panel = DrovanePanelHandle;
    if (ui::ctrlInt(panel, DROVANE_BYPASSDEBUG) != 0)
        DrovaneBypassFlag = 1;
    const int bypass = DrovaneBypassFlag;
    ui::setCtrlVal(panel, DROVANE_FILENAME, jobName);
    LastJobHold() = {};
    const JobInputs inputs = taken ? *taken : TakeJobInputs(DrovanePathsFor(dataPath).inputBase);
    taken = &inputs;
    // The job's parameters are the job's only: the daemon's own controls are put back at once,
    // every other control the parameter file set when the job ends.
    JobPanelScope jobPanel(panel);
    if (!bypass) {
        const std::vector<ui::Value> own = daemonControls(panel);
        std::string why;
        int status = 0;
        if (IsPanelStateFile(parameterPath)) {
            status = ui::recallPanelState(panel, parameterPath, 0);
            if (status < 0) {
                ui::delay(0.1);
                status = ui::recallPanelState(panel, parameterPath, 0);
            }
            if (status < 0)
                why = "The job parameter file " + parameterPath + " could not be restored.";
        } else {
            status = LoadDrovanePanel2(parameterPath, why);
        }
        restoreDaemonControls(panel, own);
        jobPanel.parametersLoaded();
        if (ui::isValidPanel(PDaemonPanelHandle))
            ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_CURRENT, text::escapeControls(jobName));
        UpdatePDaemonStatus("Open File");
        ui::setCtrlVal(panel, DROVANE_FILENAME, jobName);
        ui::setCtrlVal(panel, DROVANE_KILLDAEMON, 0);
        const DrovaneJobPaths paths = DrovanePathsFor(dataPath);
        for (const std::string& folder : {paths.outputFolder, paths.failFolder}) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            ui::consoleWrite("checkdir = " + folder + "\n");
        }
        if (status < 0) {
            PetroDaemonLog(jobName + ": " + why);
            FailDrovaneJob(paths, inputs,
                           FailStemOfRetry(paths.failFolder, paths.jobName, inputs.earlierFailBase),
                           kJobParametersUnreadable, {why});
            DrovaneBypassFlag = 0;
            return kJobParametersUnreadable;
        }
    }
    const int result = ProcessDrovane(dataPath, referencePath, referenceMode, bypass, taken);
    DrovaneBypassFlag = 0;
    if (result < 0 || result > 0)
        return kJobFailed;
    if (ui::isValidPanel(PDaemonPanelHandle))
        ui::setCtrlVal(PDaemonPanelHandle, PDAEMON_TIMER2, (ui::timer() - start) / 60.0);
    return 0;
}

int KillDaemon() {
    return ExitDaemon_callback(PDaemonPanelHandle, PDAEMON_EXIT, ui::EVENT_COMMIT, nullptr, 0, 0);
}
