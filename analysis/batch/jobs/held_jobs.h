// The jobs the daemon holds in the incoming folder because their files could not be moved
// away, kept in its state file "petro_daemon_aside.txt" so that they stay held after a
// restart: for each, the two files as they were when it was held and why it was held.
//
// The text: the line "held jobs 4", then a line for each job of four fields separated by tabs:
// nine numbers (the data file's size, modification and change times, the parameter file's, 1
// when the cause passes, the time it was held and how many times it ran), the data file's
// path, the reason and the stem of its files in the fail folder (empty when it has none); a
// backslash, line feed, carriage return or tab in a field is written "\\", "\n", "\r", "\t".
// A line may end in CR LF. The forms before: "held jobs 3", then four fields a job each ended
// by a NUL (the same fields, unescaped); "held jobs 2", three such fields a job, without the
// count and the stem; the earliest form a line a job: the two files' sizes and modification
// times, a tab and the path.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct HeldJob {
    std::uint64_t dataSize = 0, paramSize = 0;
    std::int64_t dataTime = 0, paramTime = 0;         // modification times, nanoseconds
    std::int64_t dataChanged = -1, paramChanged = -1; // change times, nanoseconds; -1 not known
    bool passing = false;                             // held for a cause that passes
    std::int64_t since = 0;                           // when it was held, seconds since the epoch
    std::string reason;
    int tries = 1;        // how many times the job ran and was held
    std::string failBase; // the stem its last failure wrote in the fail folder, or empty
    bool operator==(const HeldJob&) const = default;
};

// Held jobs by the path of their data file.
using HeldJobs = std::map<std::string, HeldJob>;

std::string HeldJobsText(const HeldJobs& jobs);
// The jobs of the list in `text`. A record that cannot be read is left out alone, the others
// kept; `refused` (when given) receives, for each, where it stands ("line 3", "record 2").
HeldJobs ParseHeldJobs(std::string_view text, std::vector<std::string>* refused = nullptr);

// True when the job's two files are as they were when it was held (the change times count
// only when both are known).
bool HeldFilesUnchanged(const HeldJob& held, const HeldJob& now);

// A held job waiting for a cause that passes is tried again after this many seconds, twice as
// long after each try, and at most this many times in all; then it waits for its files to change.
inline constexpr std::int64_t kHeldJobRetrySeconds = 600;
inline constexpr int kHeldJobTries = 4;
// How long a job held after `tries` runs waits before it is tried again.
std::int64_t HeldJobRetryDelay(int tries);

// An error that passes with time: no space left, a quota reached, an I/O error, a file too
// large for the moment's limits, a busy or interrupted call.
bool IsPassingError(int error);
