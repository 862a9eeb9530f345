#include "analysis/batch/jobs/petro_job_runner.h"

#include "analysis/batch/jobs/job_moves.h"
#include "analysis/batch/jobs/job_results.h"
#include "analysis/batch/jobs/leftover_temporaries.h"
#include "analysis/batch/jobs/window_hand.h"

#include <cstring>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string heldFolder(const std::string& dataPath) {
    return fs::path(dataPath).parent_path().string();
}

std::string heldName(const std::string& dataPath) {
    return fs::path(dataPath).filename().string();
}

// Marks the runner busy for the time of one job, however the job ends.
class RunningScope {
public:
    explicit RunningScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~RunningScope() { flag_ = was_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    bool& flag_;
    bool was_;
};

} // namespace

std::string PetroJobRunner::stateFile(const char* name) const {
    return stateFolder_.empty() ? std::string() : stateFolder_ + "/" + name;
}

void PetroJobRunner::logLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        log_(line);
}

bool PetroJobRunner::open(const std::string& stateFolder) {
    stateFolder_ = stateFolder;
    journal_.setPath(stateFile(kMoveJournalFile));
    stateHeld_ = true;
    if (!stateFolder.empty()) {
        const FolderLockResult lock = stateLock_.take(stateFolder);
        // Held is held, whether or not the holder can be found (a process of another process
        // namespace, a file system the kernel lists under another device).
        if (!lock.held && !lock.noLocking) {
            stateHeld_ = false;
            log_(lock.other ? "The settings folder " + stateFolder + " is in use by " + OtherDaemonText(lock.holder) +
                                  ": this daemon takes no jobs and leaves that daemon's journal and held jobs alone."
                            : "Cannot lock the settings folder " + stateFolder + " (" + lock.why +
                                  "): this daemon takes no jobs and leaves the journal and held jobs there alone.");
            return false;
        }
        if (!lock.held)
            log_("Cannot hold the settings folder " + stateFolder + " (" + lock.why +
                 "): a second daemon started on it would not be stopped.");
    }
    recover();
    return true;
}

bool PetroJobRunner::watchFolder(const std::string& incoming) {
    return stateHeld_ && watched_.watch(incoming, &stateLock_);
}

bool PetroJobRunner::watching() const {
    return stateHeld_ && watched_.watching();
}

void PetroJobRunner::close() {
    watched_.release();
    stateLock_.release();
    stateHeld_ = false;
}

// Temporaries of the daemon's own state files that a crash cut short, in its settings folder
// (those of a job's outputs and moves are the recovery's, by the journal: output folders are
// shared, and another writer's temporaries are not the daemon's to remove).
void PetroJobRunner::recover() {
    if (!stateFolder_.empty())
        for (const std::string& path : RemoveLeftoverTemporaries(stateFolder_, "petro_daemon"))
            log_("Removed " + path + ", left by a write that a crash cut short.");
    waitingSaid_.clear();
    settleInterruptedMove();
    const std::string aside = stateFile(kSetAsideFile);
    std::vector<std::string> refused;
    if (!aside.empty() && !watch_.keepSetAsideIn(aside, &refused))
        log_("Cannot read " + aside + ": jobs held before may run again.");
    logLines(refused);
    reportReleased();
    for (const auto& [path, held] : watch_.held())
        log_("Job " + heldName(path) + " is held in " + heldFolder(path) + " until its files change" +
             (held.reason.empty() ? "." : ": " + held.reason));
}

// Settles the move the journal describes; false while it waits. A new job would write its own
// journal over this one, so none is taken meanwhile; each look tries again, and the log gets
// the recovery's lines only when they differ from the last try's.
bool PetroJobRunner::settleInterruptedMove() {
    std::vector<std::string> lines;
    moveWaits_ = RecoverJobMove(journal_.path(), lines) == JobMoveRecovery::Waiting;
    if (lines != waitingSaid_) {
        logLines(lines);
        if (moveWaits_)
            log_("No job is taken until then: a job's own move would replace that journal.");
    }
    waitingSaid_ = moveWaits_ ? lines : std::vector<std::string>{};
    return !moveWaits_;
}

// Links where jobs are looked for are named once each, and left alone.
void PetroJobRunner::reportLinks() {
    for (const std::string& link : watch_.links())
        if (reportedLinks_.insert(link).second)
            log_(link + " is a symbolic link; it is not followed and stays where it is.");
}

// Held jobs let go to be tried again are named with the reason they were held for.
void PetroJobRunner::reportReleased() {
    for (const auto& [path, held] : watch_.released())
        log_("Job " + heldName(path) + " was held in " + heldFolder(path) +
             (held.reason.empty() ? "" : " (" + held.reason + ")") + "; it is tried again.");
}

void PetroJobRunner::hold(const std::string& reason, int error, bool fileFault) {
    hold_.reason = reason;
    hold_.error = error;
    hold_.fileFault = fileFault;
}

// A job whose files could not be moved away stays in the incoming folder: held until its
// files change, or for a cause that passes tried again later, less and less often, and after
// a few tries only once its files change.
void PetroJobRunner::holdJob(const IncomingJob& job) {
    const std::string reason = hold_.reason.empty() ? "its files were not moved away" : hold_.reason;
    const bool passing = IsPassingError(hold_.error) && !hold_.fileFault;
    if (!watch_.setAside(job, reason, passing, hold_.failBase))
        log_("Cannot keep the held jobs in " + stateFile(kSetAsideFile) + ": the job runs again after a restart.");
    const auto held = watch_.held().find(job.dataPath());
    const int tries = held == watch_.held().end() ? 1 : held->second.tries;
    if (passing && tries >= kHeldJobTries) {
        log_("Job " + job.dataName + " was tried " + std::to_string(tries) + " times; it stays in " + job.folder +
             " until its files change.");
        return;
    }
    const std::int64_t minutes = HeldJobRetryDelay(tries) / 60;
    log_("Job " + job.dataName + " stays in " + job.folder + " until its files change" +
         (passing ? " or for another try in " + std::to_string(minutes) + " minutes" : "") + ".");
}

int PetroJobRunner::look(const std::string& incoming, const std::vector<std::string>& profiles, JobSteps& steps,
                         const std::function<bool()>& stop) {
    if (running_ || !watchFolder(incoming))
        return 0;
    if (moveWaits_ && !settleInterruptedMove())
        return 0;
    watched_.holdProfiles(profiles);
    const std::vector<IncomingJob> jobs = watch_.look(incoming, profiles);
    reportLinks();
    reportReleased();
    int ran = 0;
    for (const IncomingJob& job : jobs) {
        if (stop())
            break;
        if (!watched_.takesFrom(job.folder))
            continue; // a profile folder another daemon holds
        // A job still there from a run this session (or killed in an earlier one) runs again
        // from the start; one whose files could not be moved away waits for a change.
        std::error_code ec;
        if (!fs::exists(job.dataPath(), ec) || !fs::exists(job.paramPath(), ec))
            continue;
        log_("Job " + job.dataPath());
        // The files are taken now, as they are read: a link, a FIFO or another file put at a
        // job's name since the look is never followed, waited on or moved.
        TakenJobFiles files = TakeJobFiles(job.folder + "/" + JobNameOf(job.dataName), &job.seen);
        if (!files.taken()) {
            log_(files.refusal);
            continue;
        }
        if (const HeldJob* earlier = watch_.retryOf(job.dataPath()))
            files.inputs.earlierFailBase = earlier->failBase;
        int result = kJobFault;
        try {
            result = runJob(job.dataName, job.dataPath(), job.paramPath(), job.profile, files.inputs,
                            &files.parameterText, steps);
        } catch (const JobCutShort&) {
            // Stopped at a step boundary: nothing is failed or moved, and the journal's run stays
            // for the next start to settle, as after a crash.
            log_("Job " + job.dataName + " was cut short by the daemon's stop; its files stay in " + job.folder +
                 " and it runs again at the next start.");
            break;
        } catch (const std::exception& e) {
            log_("Job " + job.dataName + " ended in an internal fault: " + e.what());
        } catch (...) {
            log_("Job " + job.dataName + " ended in an internal fault.");
        }
        ++ran;
        // Files dropped under the job's name while it ran, or changed while they were moved,
        // stay in the incoming folder as a new job and are not held.
        const bool stayed = RegularFileIdentityOf(job.dataPath()) || RegularFileIdentityOf(job.paramPath());
        const bool changed = stayed && !SameJobInputs(files.inputs);
        if (result == kJobNotTaken)
            continue;
        if (result != 0)
            log_("Job " + job.dataName + " failed");
        else if (changed)
            log_("Job " + job.dataName + " goes back to run again: its files changed before they " +
                 "were moved, and they stay in " + job.folder + ".");
        else
            log_("Job " + job.dataName + " processed");
        if (fs::exists(job.dataPath(), ec) && !changed)
            holdJob(job);
    }
    return ran;
}

int PetroJobRunner::runJob(const std::string& jobName, const std::string& dataPath,
                           const std::string& parameterPath, int profile, const JobInputs& inputs,
                           const std::string* parameterText, JobSteps& steps) {
    const RunningScope running(running_);
    hold_ = {};
    int result = kJobFault;
    bool ended = false;
    try {
        const bool bypass = steps.begin(jobName, profile);
        std::string why;
        const bool loaded = bypass || steps.loadParameters(parameterPath, parameterText, inputs, why);
        const JobPlan plan = steps.plan(dataPath, bypass);
        if (!bypass)
            for (const std::string& folder : {plan.outputFolder, plan.failFolder}) {
                std::error_code ec;
                fs::create_directories(folder, ec);
            }
        if (!loaded) {
            log_(jobName + ": " + why);
            failJob(plan, inputs, FailStemOfRetry(plan.failFolder, plan.jobName, inputs.earlierFailBase),
                    kJobParametersUnreadable, {why}, steps);
            result = kJobParametersUnreadable;
        } else {
            result = pipeline(plan, dataPath, inputs, bypass, steps);
            if (result != kJobSucceeded && result != kJobNotTaken)
                result = kJobFailed;
        }
        ended = true;
        steps.end(result);
    } catch (...) {
        if (!ended)
            steps.end(kJobFault);
        throw;
    }
    return result;
}

int PetroJobRunner::pipeline(const JobPlan& plan, const std::string& dataPath, const JobInputs& inputs,
                             bool bypass, JobSteps& steps) {
    JobOutputsOwner outputs(plan.outputFolder, plan.failFolder, plan.jobName, plan.switches,
                            inputs.earlierFailBase);
    std::string folderWhy;
    if (!bypass && !MakeJobFolder(plan.outputFolder, folderWhy))
        outputs.outputFolderFailed(folderWhy);
    if (!bypass && inputs.data) {
        // The data file is taken again at the moment its reading begins: anything put at its
        // name since the job took it is neither read nor moved, and the job's two files stay.
        if (const std::string other = NotTheTakenFile(dataPath, *inputs.data); !other.empty()) {
            log_(dataPath + other + "; the job does not run, and its files stay in " +
                 fs::path(plan.inputBase).parent_path().string() + ".");
            return kJobNotTaken;
        }
    }
    if (!bypass) {
        // A run cut short by a crash is named, with what it left, at the next start.
        std::vector<std::string> lines;
        NoteJobRun(journal_, plan.inputBase, outputs.outputBase(), outputs.failBase(), lines);
        logLines(lines);
    }
    int result = kJobFault;
    std::vector<std::string> fault;
    try {
        result = steps.process(dataPath, bypass, outputs, fault);
    } catch (const JobCutShort&) {
        throw;
    } catch (const std::exception& e) {
        result = kJobFault;
        fault.push_back(std::string("Internal fault: ") + e.what());
    } catch (...) {
        result = kJobFault;
        fault.push_back("Internal fault.");
    }
    if (result == kJobDataUnreadable) {
        // A read that fails is the fault of the job's own file, and is named as such, in place
        // of whatever the reader made of the bytes it did not get.
        if (const int error = ReadErrorOf(dataPath); error != 0)
            fault = {"The data file " + dataPath + " cannot be read: " + std::strerror(error) + "."};
        else if (fault.empty())
            fault.push_back("The data file " + dataPath + " could not be read.");
    }
    if (result == kJobSucceeded) {
        // Every output the job was to write is there, or the job failed.
        for (const std::string& line : outputs.faults())
            fault.push_back(line);
        result = outputs.result(result);
    }
    if (result == kJobSucceeded) {
        if (!bypass) {
            steps.status("Begin MoveSourceFilestoProcessedDir");
            moveInputs(plan, inputs, outputs.outputBase());
            steps.status("Begin PrintSuccessFile");
            steps.status("Begin EmailClientSuccess");
        }
    } else if (bypass) {
        if (result == kJobOutputsUnwritten)
            for (const std::string& line : outputs.faults())
                log_(plan.jobName + ": " + line);
    } else {
        log_(plan.jobName + ": Error Code = " + std::to_string(result) + " " + JobResultText(result));
        if (result == kJobOutputsUnwritten)
            for (const std::string& line : outputs.faults())
                log_("  " + line);
        failJob(plan, inputs, outputs.failBase(), result, fault, steps);
    }
    if (!bypass)
        journal_.end(); // the job is over, whether its files moved or not
    return result;
}

bool PetroJobRunner::moveInputs(const JobPlan& plan, const JobInputs& taken, const std::string& destBase) {
    if (!SameJobInputs(taken)) {
        // Files of the same name were dropped while the job ran: they are a job of their own.
        log_("The files of " + plan.jobName + " in " + fs::path(plan.inputBase).parent_path().string() +
             " were replaced while the job ran; they stay there and run as the next job.");
        return false;
    }
    std::vector<std::string> lines;
    MoveFault fault;
    const bool moved = MoveJobFiles(destBase, taken, lines, journal_, &fault);
    logLines(lines);
    if (!moved && !fault.changed)
        hold(fault.why, fault.error, fault.sourceUnreadable);
    return moved;
}

// The failure path: the picture and the error file into the fail folder under `failBase`, then
// the job's two files moved there (never overwriting). True when the files were moved.
bool PetroJobRunner::failJob(const JobPlan& plan, const JobInputs& taken, const std::string& failBase, int code,
                             const std::vector<std::string>& fault, JobSteps& steps) {
    std::string why;
    int error = 0;
    if (!MakeJobFolder(plan.failFolder, why, &error)) {
        // Neither the picture nor the error file can be written: the folder is the reason.
        log_(why + "; the job's files stay where they are.");
        hold(why, error);
        return false;
    }
    bool shown = false;
    if (!steps.savePicture(failBase + ".jpg", why, shown) && shown)
        log_("Cannot save the picture " + failBase + ".jpg: " + why);
    if (!PrintErrorFile(failBase, code, fault, why, &error)) {
        log_(why + "; the job's files stay where they are.");
        hold(why, error);
        return false;
    }
    hold_.failBase = failBase;
    return moveInputs(plan, taken, failBase);
}
