// Finding unattended jobs in the incoming folder. A job is a data file "<name>.dat" with its
// parameter file "<name>.txt" beside it, either in the incoming folder itself (the first
// operator profile) or in an operator's sub-folder named after the profile ("General/" too). A job is taken
// only when both files are there and their sizes and times did not change between two looks, so a file still
// being copied in is left alone. Symbolic links are never followed: a linked profile folder, data file or
// parameter file is left where it is and named in links().
#pragma once

#include "analysis/batch/jobs/held_jobs.h"

#include <cstdint>
#include <string>
#include <vector>

struct IncomingJob {
    std::string folder;    // where the job's files are (its input folder)
    std::string dataName;  // "<name>.dat"
    std::string paramName; // "<name>.txt"
    int profile = 0;       // index of the operator profile (0: the incoming folder itself)
    int time[6] = {};      // local time of the later of the two files
    HeldJob seen;          // the two files' sizes and times as the look saw them
    std::string dataPath() const { return folder + "/" + dataName; }
    std::string paramPath() const { return folder + "/" + paramName; }
};

class IncomingWatch {
public:
    // Looks in `incoming` (the first profile's jobs) and in its sub-folders named after
    // `profiles`. Returns the complete jobs, oldest first (by the files' times, then by name).
    // `now` (seconds since the epoch) decides which held jobs are tried again.
    std::vector<IncomingJob> look(const std::string& incoming, const std::vector<std::string>& profiles);
    std::vector<IncomingJob> look(const std::string& incoming, const std::vector<std::string>& profiles,
                                  std::int64_t now);
    // Number of jobs seen in the last look, complete or not.
    int seen() const { return seen_; }
    // The symbolic links the last look found where a profile folder or a job file would be.
    const std::vector<std::string>& links() const { return links_; }
    // A job handled whose files are still there (its move failed) is held: not taken again
    // until one of its files changes or, when `passing` (the cause passes: a full disk, an
    // I/O error), until HeldJobRetryDelay has gone by; a job tried kHeldJobTries times
    // waits for its files to change whatever the cause. `failBase`: the stem its failure wrote
    // in the fail folder, which a new failure of the same job replaces. A held job whose files
    // are gone is forgotten. False when the daemon's state file could not be written.
    bool setAside(const IncomingJob& job, const std::string& reason = "", bool passing = false,
                  const std::string& failBase = "");
    bool setAside(const IncomingJob& job, const std::string& reason, bool passing, std::int64_t now,
                  const std::string& failBase = "");
    // The held job let go to be tried again whose data file is at `dataPath`, while its files
    // are as they were held; null for any other job.
    const HeldJob* retryOf(const std::string& dataPath) const;
    // Keeps the held jobs in the file at `path` (the daemon's state), so that they stay held
    // after a restart; reads the ones kept there before, forgetting those whose files are gone
    // and letting those held for a passing cause be tried again. A record that cannot be read
    // is left out alone, with a line in `log` (when given). False when the file exists but
    // cannot be read.
    bool keepSetAsideIn(const std::string& path, std::vector<std::string>* log = nullptr);
    // The jobs held now, by their data file's path.
    const HeldJobs& held() const { return setAside_; }
    // The held jobs let go to be tried again by the last look or by keepSetAsideIn.
    const HeldJobs& released() const { return released_; }

private:
    HeldJobs previous_;
    HeldJobs setAside_;
    HeldJobs released_;
    HeldJobs retrying_; // jobs let go to be tried again, until they are held again or gone
    std::string setAsideFile_;
    bool saveSetAside() const;
    void forgetGoneOrDue(std::int64_t now);
    std::vector<std::string> links_;
    int seen_ = 0;
};
