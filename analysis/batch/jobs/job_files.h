// The files of an unattended petroleum job: pairing a data file with its parameter file,
// the output, input and fail bases of a job, the error file, and moving a job's two files into
// the processed or fail folder without ever overwriting or half-moving them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// The job name: the data-file name without its last four characters (its extension).
std::string JobNameOf(const std::string& dataFileName);

// The text of the error file: "Error Code = <code>", for -44 and -2 the line the code stands for,
// then the lines naming the fault, their control characters escaped (a name may hold any).
std::string ErrorFileText(int code, const std::vector<std::string>& fault);
// Writes failBase + "_err0r.txt" through the replace-writer. False, with `why`, on failure.
bool PrintErrorFile(const std::string& failBase, int code, const std::vector<std::string>& fault,
                    std::string& why);

// Moves sourceBase + ".dat" and ".txt" to destBase + the same extension. A missing source is
// skipped. No destination file is ever replaced: a destination that exists stops the move.
// When one file cannot be moved, any file already moved goes back, so the job's files stay
// together where they were. Returns true when every present file moved; `log` receives one
// line per file moved or per failure. With a `journal` file the move is written down before
// each of its two phases (placing the files, removing the sources), so that RecoverJobMove can
// finish or undo it after a crash.
bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  const std::string& journal = "");
// Finishes a move that the journal says was interrupted: a move whose files were all in place
// is completed (the sources still there are removed), one that was still placing them is
// undone (the placed files are removed, the sources stay). The journal is removed. False when
// there was none.
bool RecoverJobMove(const std::string& journal, std::vector<std::string>& log);

// Which file a path names, and its size and time: a file replaced or rewritten under the same
// name differs.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A job's two input files as they were when the job was taken.
struct JobInputs {
    std::string base; // without extension
    std::optional<FileIdentity> data, param;
};
JobInputs TakeJobInputs(const std::string& inputBase);
// True while the files at the job's input base are the ones it took (not a resubmission).
bool SameJobInputs(const JobInputs& taken);

// Moves one file without replacing anything at `to` (a link then an unlink on one file
// system; an exclusive copy then a removal across file systems). False with `why`.
bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why);
