// The job pipeline of an unattended petroleum job: the data file loaded and transformed, the
// peaks picked, the Kendrick series built, the peak list recalibrated on the most abundant
// series of an allowed class, formulas assigned, the chosen outputs written, and the job's
// files moved into the processed folder — or, when a step fails, into the fail folder after
// the job's error file has been written.
#pragma once

#include "analysis/batch/jobs/job_files.h"

#include <string>
#include <vector>

// 1 while a job runs.
extern int DrovaneRunningFlag;
// The calibration class the job chose (with the escape character that ends it).
extern std::string JobClassText;

struct DrovaneJobPaths {
    std::string jobName;      // the data file's name without its extension
    std::string inputBase;    // where the job's files are, without extension
    std::string outputFolder; // the operator's sub-folder of the output folder
    std::string failFolder;
};
// The job's paths from DROVANE's folders, operator profile and file name; the input base is
// the folder of `dataPath`. The stems in the output and fail folders are chosen by the job's
// JobOutputsOwner.
DrovaneJobPaths DrovanePathsFor(const std::string& dataPath);

// Moves the job's two files to destBase (never overwriting) through the daemon's move journal.
// Files that are no longer the ones the job took (a job of the same name dropped while it ran)
// are left where they are, to run as a job of their own. True when the files were moved.
bool MoveDrovaneInputs(const DrovaneJobPaths& paths, const JobInputs& taken, const std::string& destBase);

// The failure path: the picture and the error file into the fail folder under `failBase`, then
// the job's two files moved there (never overwriting). Returns true when the files were moved.
bool FailDrovaneJob(const DrovaneJobPaths& paths, const JobInputs& taken, const std::string& failBase,
                    int code, const std::vector<std::string>& fault);

// Why the last job's files stayed in the incoming folder: the reason told in the log and the
// system's error number. Empty when its files moved (or it ran in bypass); each job starts it anew.
struct JobHold {
    std::string reason;
    int error = 0;
    bool fileFault = false; // a job's own file could not be read: waiting does not mend it
    std::string failBase;   // where the job's failure wrote its error file, or empty
};
JobHold& LastJobHold();

// Runs one job. 0 success; -2 no allowed calibration class; the peak search's failures (-10,
// -44, no peaks); -1 the data file could not be read; -6 a step stopped; -7 an internal fault;
// -9 an output the job's switches ask for could not be written. `bypass`: no picture, no
// moves, no error file. `taken`: the job's input files as the daemon took them (taken now
// when null).
int ProcessDrovane(const std::string& dataPath, const std::string& referencePath, int referenceMode,
                   int bypass, const JobInputs* taken = nullptr);
