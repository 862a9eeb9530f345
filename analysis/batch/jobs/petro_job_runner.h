// The life of an unattended petroleum job, in one place and without a window: the daemon's
// hold on its settings and incoming folders, the settling of what a crash cut short, the look
// for complete jobs, taking a job's two files, running its steps (which the window provides
// through JobSteps), writing its error file, moving its files through the journal, holding a
// job whose files could not be moved away, and every line of the daemon's log about them.
#pragma once

#include "analysis/batch/jobs/daemon_lock.h"
#include "analysis/batch/jobs/incoming_jobs.h"
#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/job_outputs_owner.h"
#include "analysis/batch/jobs/move_journal.h"
#include "analysis/batch/jobs/taken_job_files.h"
#include "analysis/batch/jobs/watched_folders.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// The daemon's state in its settings folder: the journal of the job and the move under way,
// and the jobs held because their files could not be moved away.
inline constexpr const char* kMoveJournalFile = "petro_daemon_move.journal";
inline constexpr const char* kSetAsideFile = "petro_daemon_aside.txt";

// Where a job's files are and where its results go, and which results it writes.
struct JobPlan {
    std::string jobName;   // the data file's name without its extension
    std::string inputBase; // where the job's files are, without extension
    std::string outputFolder, failFolder;
    JobOutputSwitches switches;
};

// The processing steps of a job, as the window runs them.
class JobSteps {
public:
    virtual ~JobSteps() = default;
    // The step about to run.
    virtual void status(const std::string& text) = 0;
    // The job `jobName` starts, for operator profile `profile` (-1: the one chosen). True when
    // it runs in bypass: no parameter file, no picture, no error file and no moves.
    virtual bool begin(const std::string& jobName, int profile) = 0;
    // Puts the job's settings in place: from `parameterText` (the file as the job took it), or
    // read at `parameterPath` when there is no text. False, with `why`, when they are refused.
    virtual bool loadParameters(const std::string& parameterPath, const std::string* parameterText,
                                const JobInputs& inputs, std::string& why) = 0;
    // The job's folders and switches, once its settings are in place.
    virtual JobPlan plan(const std::string& dataPath, bool bypass) = 0;
    // Runs the processing steps from loading `dataPath` to writing the outputs (each write's
    // result goes to `outputs`); the steps' result, with the lines that name a fault.
    virtual int process(const std::string& dataPath, bool bypass, JobOutputsOwner& outputs,
                        std::vector<std::string>& fault) = 0;
    // The picture of the job's spectrum at `path`; false, with `why`, when it was not saved.
    // `shown`: a spectrum was loaded, so a picture was to be had.
    virtual bool savePicture(const std::string& path, std::string& why, bool& shown) = 0;
    // The job is over, whatever its result.
    virtual void end(int result) = 0;
};

// Why the last job's files stayed in the incoming folder: the reason told in the log and the
// system's error number. Empty when its files moved (or it ran in bypass).
struct JobHold {
    std::string reason;
    int error = 0;
    bool fileFault = false; // a job's own file could not be read: waiting does not mend it
    std::string failBase;   // where the job's failure wrote its error file, or empty
};

class PetroJobRunner {
public:
    using Log = std::function<void(const std::string&)>;
    explicit PetroJobRunner(Log log) : log_(std::move(log)), watched_(log_) {}

    // Starts on the settings folder `stateFolder` (empty: none): holds it, then settles what a
    // crash left half done and reads the held jobs. False when another daemon holds the folder:
    // its journal and held jobs are left alone, and no job is taken.
    bool open(const std::string& stateFolder);
    // Watches `incoming` from now on: holds it, letting go of the folder watched before. False
    // (said once a folder) when another daemon holds it or the folder it lies in; no job is
    // taken there meanwhile. Each call checks that the folder held is still the one there.
    bool watchFolder(const std::string& incoming);
    // Lets go of both folders.
    void close();
    bool watching() const;

    // One look in `incoming` and its profile sub-folders; runs the complete jobs oldest first,
    // until `stop` says so. A job whose steps end it cut short (JobCutShort, window_hand.h) ends
    // the look: its files stay where they are, and the journal's note of its run is left for the
    // next start to settle. Returns how many ran: 0 while a job runs, while the daemon does not
    // hold its folders, or while an interrupted move waits.
    int look(const std::string& incoming, const std::vector<std::string>& profiles, JobSteps& steps,
             const std::function<bool()>& stop);
    // Runs one job: 0 success; kJobFailed; kJobParametersUnreadable (the job then failed with
    // its error file); kJobNotTaken (its data file is no longer the one taken: left in place).
    // `inputs`: the job's files as taken; `parameterText`: the parameter file as taken, or null.
    int runJob(const std::string& jobName, const std::string& dataPath, const std::string& parameterPath,
               int profile, const JobInputs& inputs, const std::string* parameterText, JobSteps& steps);

    bool running() const { return running_; }
    // Jobs seen by the last look, complete or not.
    int seen() const { return watch_.seen(); }
    const JobHold& lastHold() const { return hold_; }
    MoveJournalFile& journal() { return journal_; }
    const IncomingWatch& watch() const { return watch_; }

private:
    Log log_;
    FolderLock stateLock_;
    WatchedFolders watched_;
    std::string stateFolder_;
    bool stateHeld_ = false;
    IncomingWatch watch_;
    MoveJournalFile journal_;
    JobHold hold_;
    bool running_ = false;
    bool moveWaits_ = false;
    std::vector<std::string> waitingSaid_;
    std::set<std::string> reportedLinks_;

    std::string stateFile(const char* name) const;
    void logLines(const std::vector<std::string>& lines);
    void recover();
    bool settleInterruptedMove();
    void reportLinks();
    void reportReleased();
    void holdJob(const IncomingJob& job);
    void hold(const std::string& reason, int error, bool fileFault = false);
    int pipeline(const JobPlan& plan, const std::string& dataPath, const JobInputs& inputs, bool bypass,
                 JobSteps& steps);
    bool moveInputs(const JobPlan& plan, const JobInputs& taken, const std::string& destBase);
    bool failJob(const JobPlan& plan, const JobInputs& taken, const std::string& failBase, int code,
                 const std::vector<std::string>& fault, JobSteps& steps);
};
