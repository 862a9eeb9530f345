// The unattended petroleum daemon: Run > Petro Daemon turns the program into a job processor
// whose status window PDAEMON looks in the incoming folder on its timer and runs each complete
// job (a data file with its job parameter file) through the job pipeline, oldest first, one
// at a time; every step's status, every popup a job would have shown and every failure to move
// a job's files go to the daemon's log.
#pragma once

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/move_journal.h"
#include "analysis/batch/jobs/petro_job_runner.h"

#include <functional>
#include <string>

// Seconds between two looks in the incoming folder. A job is taken after two looks that find
// its files unchanged.
inline constexpr double kPetroJobLookSeconds = 2.0;

// The journal of the daemon's settings folder (without a path when the program has none). A
// journal that cannot be written is told once in the log and the work goes on without it.
MoveJournalFile& PetroDaemonJournal();

extern int PDaemonPanelHandle; // -1 not loaded

// Run > Petro Daemon: loads PDAEMON and DROVANE (hidden), hides the main window and shows the
// status window; drag and drop on the main window is off while the daemon runs.
void RunPetroDaemon();
// Leaves daemon mode (after the running job, when one runs).
int ExitDaemon_callback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int Pdaemon_callback(int panel, int event, void* callbackData, int eventData1, int eventData2);
int ViewControl_callback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
// The look-up timer: one look in the incoming folder (LookForPetroJobs).
int CheckForPetroJobs(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
// One look: finds the complete jobs and runs them, oldest first, on a thread of their own while
// the status window goes on answering (its Exit stops the job under way at its next step: the
// job's files stay, and the next start settles what it left). Returns how many ran; 0 while a
// job is already running.
int LookForPetroJobs();

// Runs `work` on the window's thread: handed over and waited for when called from a job that
// runs beside the window, at once otherwise.
void OnDaemonWindow(const std::function<void()>& work);

// Shows `text` as the current action with the local time, and handles pending events. Called
// from a job that runs beside the window, it is handed to the window's thread and is a step
// boundary: a job the window stopped ends there (JobCutShort).
void UpdatePDaemonStatus(const std::string& text);
// Called with each status text before the step runs; null by default. Tests use it to stop a
// job at a chosen step.
extern void (*PetroJobStepHook)(const std::string& status);
// Adds a line to the daemon's log: the status window's log box and the file
// "petro_daemon.log" in the output folder. Control characters in the line are escaped; a link
// or another non-regular file where the log file belongs is not written to, and the log box
// says so.
void PetroDaemonLog(const std::string& line);

// Runs one job through the daemon's job runner: its settings into DROVANE (the job parameter
// file, or a saved panel state; neither changes the daemon's folders, profile or switches, and
// what they set is put back when the job ends), its output and fail folders made, then the
// pipeline, the error file and the moves. 0 success; -3 the job failed; -4 its parameter file could not be read (the
// job is then failed with its error file, as any other). `taken`: the job's files as the
// daemon took them (taken now when null).
int ProcessDaemon(const std::string& jobName, const std::string& parameterPath, const std::string& dataPath,
                  const std::string& referencePath, int referenceMode, const JobInputs* taken = nullptr);
// The daemon's EXIT as a commit.
int KillDaemon();
