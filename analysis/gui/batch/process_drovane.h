// The job pipeline of an unattended petroleum job: the data file loaded and transformed, the
// peaks picked, the Kendrick series built, the peak list recalibrated on the most abundant
// series of an allowed class, formulas assigned and the chosen outputs written. Moving the
// job's files and its error file are the job runner's.
#pragma once

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/petro_job_runner.h"

#include <memory>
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

// The steps of an unattended petroleum job as the window runs them, for the job runner
// (petro_job_runner.h): the job's settings into DROVANE, the pipeline from loading the data
// file to writing the outputs, and the picture of a failed job. `referencePath` and
// `referenceMode`: the calibration reference the class check uses.
std::unique_ptr<JobSteps> MakeDrovaneJobSteps(const std::string& referencePath, int referenceMode);
