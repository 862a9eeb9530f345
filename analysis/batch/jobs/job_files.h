// The files of an unattended petroleum job: pairing a data file with its parameter file,
// the output, input and fail bases of a job, the error file, and the job's two input files as
// it took them (moving them: job_moves.h).
#pragma once

#include "analysis/batch/jobs/file_identity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// When `name` contains ".dat", `out` becomes `name` with its last four characters replaced by
// ".txt" and the result is 1; otherwise -1 and `out` is untouched.
int CheckforDat(const std::string& name, std::string& out);
// 1 when `name` equals one of the first `count` strings of `list` (case-sensitive), else -1.
int CheckforTxt(const std::string& name, const std::vector<std::string>& list, int count);
// Compares two date-time records (year, month, day, hour, minute, second) field by field
// from the first: when `b` is earlier, copies it into `a` and returns 1; -1 when `b` is later,
// 0 when they are equal.
int CompareFileTimes(int a[6], const int b[6]);

// A folder path joined from the drive text and a folder text (an absolute folder stands alone).
std::string JoinJobFolder(const std::string& drive, const std::string& folder);

// Makes a job folder and the folders above it (one that exists is no error). False with `why`,
// "Cannot make the folder <folder>: <reason>", and the error number in `error`, when it
// cannot be made.
bool MakeJobFolder(const std::string& folder, std::string& why, int* error = nullptr);

// The job name: the data-file name without its last four characters (its extension).
std::string JobNameOf(const std::string& dataFileName);

// The text of the error file: "Error Code = <code>", for -44 and -2 the line the code stands for,
// then the lines naming the fault, their control characters escaped (a name may hold any).
std::string ErrorFileText(int code, const std::vector<std::string>& fault);
// Writes failBase + "_err0r.txt" through the replace-writer. False, with `why` and the error
// number in `error`, on failure.
bool PrintErrorFile(const std::string& failBase, int code, const std::vector<std::string>& fault,
                    std::string& why, int* error = nullptr);

// A file's descriptor held open for as long as something refers to it.
class HeldDescriptor {
public:
    explicit HeldDescriptor(int fd) : fd_(fd) {}
    ~HeldDescriptor();
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// A job's two input files as they were when the job was taken. Only a regular file is a job's
// file: a link, a FIFO or a folder under a job's name is none.
struct JobInputs {
    std::string base; // without extension
    std::optional<FileIdentity> data, param;
    // A job tried again after it was held: the stem its earlier failure wrote in the fail
    // folder, whose files a new failure replaces. Empty for a job's first run.
    std::string earlierFailBase;
    // The change times of the two files as taken (nanoseconds; -1 when not known): a file
    // written over in place keeps its inode and may be given back its size and modification
    // time, but never its change time. Not kept in the journal: a move changes it.
    std::int64_t dataChanged = -1, paramChanged = -1;
    // The data file as the job took it, open while the job runs; null when not taken so.
    std::shared_ptr<const HeldDescriptor> dataFile;
    // Where the job's data are read from: the file the job took, through its descriptor (so
    // that whatever was put at its name since is never opened), or its name when it was not
    // taken with one. The name stays the job's name in every message and output.
    std::string dataReadingPath() const;
};
JobInputs TakeJobInputs(const std::string& inputBase);
// True while the files at the job's input base are the ones it took (not a resubmission, nor
// written over in place since: the change times are compared where they are known).
bool SameJobInputs(const JobInputs& taken);

// How the daemon reads a job's own files where it reads them byte by byte (a move across file
// systems, the check of a data file that would not load): read(2) unless a test puts a failing
// read in its place.
extern ssize_t (*JobFileRead)(int fd, void* buffer, std::size_t size);

// 0 when the file at `path` can be read to its end, else the error number of the read (or of
// the open) that failed.
int ReadErrorOf(const std::string& path);
