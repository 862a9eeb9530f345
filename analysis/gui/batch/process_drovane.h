// The job pipeline of an unattended petroleum job: the data file loaded and transformed, the
// peaks picked, the Kendrick series built, the peak list recalibrated on the most abundant
// series of an allowed class, formulas assigned, the chosen outputs written, and the job's
// files moved into the processed folder — or, when a step fails, into the fail folder after
// the job's error file has been written.
#pragma once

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
    std::string outputBase; // first free stem in the output folder
    std::string failBase;
};
// The job's paths from DROVANE's folders, operator profile and file name; the input base is
// the folder of `dataPath`.
DrovaneJobPaths DrovanePathsFor(const std::string& dataPath);

// The failure path: the picture and the error file into the fail folder, then the job's two
// files moved there (never overwriting). Returns true when the files were moved.
bool FailDrovaneJob(const DrovaneJobPaths& paths, int code, const std::vector<std::string>& fault);

// Runs one job. 0 success; -2 no allowed calibration class; the peak search's failures (-10,
// -44, no peaks); -1 the data file could not be read; -6 a step stopped; -7 an internal fault.
// `bypass`: no picture, no moves, no error file.
int ProcessDrovane(const std::string& dataPath, const std::string& referencePath, int referenceMode,
                   int bypass);
