// The files of an unattended petroleum job: pairing a data file with its parameter file,
// the output, input and fail bases of a job, the error file, and moving a job's two files into
// the processed or fail folder without ever overwriting or half-moving them.
#pragma once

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

// The first free stem for a job's results in `folder`: folder/name, or folder/name_1,
// folder/name_2 ... when a finished job of that name already left its data or parameter file
// there. Results of an unfinished earlier run of the same job (no data file moved yet) are
// replaced, not avoided.
std::string FreeJobStem(const std::string& folder, const std::string& name);

// The text of the error file: "Error Code = <code>", for -44 and -2 the line the code stands for,
// then the lines naming the fault.
std::string ErrorFileText(int code, const std::vector<std::string>& fault);
// Writes failBase + "_err0r.txt" through the replace-writer. False, with `why`, on failure.
bool PrintErrorFile(const std::string& failBase, int code, const std::vector<std::string>& fault,
                    std::string& why);

// Moves sourceBase + ".dat" and ".txt" to destBase + the same extension. A missing source is
// skipped. No destination file is ever replaced: a destination that exists stops the move.
// When one file cannot be moved, any file already moved goes back, so the job's files stay
// together where they were. Returns true when every present file moved; `log` receives one
// line per file moved or per failure.
bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log);

// Moves one file without replacing anything at `to` (a link then an unlink on one file
// system; an exclusive copy then a removal across file systems). False with `why`.
bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why);
