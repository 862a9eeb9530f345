// A job's two files taken when the job starts, as the recovery takes them: only a regular file
// at each name, opened without following a link or waiting on a FIFO's writer, and only while
// it is still the file the look saw (its size and times). The parameter file is read from the
// file so opened; the data file stays open while the job runs and is read through that
// descriptor (JobInputs::dataReadingPath), and is checked again at the moment its reading begins. A job
// whose files are not both taken is left where it is, both files together, with the reason.
#pragma once

#include "analysis/batch/jobs/held_jobs.h"
#include "analysis/batch/jobs/job_files.h"

#include <string>

struct TakenJobFiles {
    JobInputs inputs;          // the two files' identities as taken
    std::string parameterText; // the parameter file's bytes, read from the file taken
    std::string refusal;       // why the job was not taken; empty when it was
    bool taken() const { return refusal.empty(); }
    std::string dataPath() const { return inputs.base + ".dat"; }
    std::string paramPath() const { return inputs.base + ".txt"; }
};

// Takes the job at `inputBase` (".dat" and ".txt"); `seen`: the sizes and times the look saw
// (null: whatever regular files are there now).
TakenJobFiles TakeJobFiles(const std::string& inputBase, const HeldJob* seen);

// Empty while the file at `path` is the regular file `taken` (opened without following a link
// or waiting on a FIFO); otherwise what stands there instead, as a phrase following the name
// (" is a FIFO", " is a symbolic link", " changed since the job took it", ...).
std::string NotTheTakenFile(const std::string& path, const FileIdentity& taken);
