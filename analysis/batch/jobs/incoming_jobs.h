// Finding unattended jobs in the incoming folder. A job is a data file "<name>.dat" with its
// parameter file "<name>.txt" beside it, either in the incoming folder itself (the first
// operator profile) or in an operator's sub-folder named after the profile ("General/" too). A job is taken
// only when both files are there and their sizes and times did not change between two looks, so a file still
// being copied in is left alone. Symbolic links are never followed: a linked profile folder, data file or
// parameter file is left where it is and named in links().
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct IncomingJob {
    std::string folder;    // where the job's files are (its input folder)
    std::string dataName;  // "<name>.dat"
    std::string paramName; // "<name>.txt"
    int profile = 0;       // index of the operator profile (0: the incoming folder itself)
    int time[6] = {};      // local time of the later of the two files
    std::string dataPath() const { return folder + "/" + dataName; }
    std::string paramPath() const { return folder + "/" + paramName; }
};

class IncomingWatch {
public:
    // Looks in `incoming` (the first profile's jobs) and in its sub-folders named after
    // `profiles`. Returns the complete jobs, oldest first (by the files' times, then by name).
    std::vector<IncomingJob> look(const std::string& incoming, const std::vector<std::string>& profiles);
    // Number of jobs seen in the last look, complete or not.
    int seen() const { return seen_; }
    // The symbolic links the last look found where a profile folder or a job file would be.
    const std::vector<std::string>& links() const { return links_; }
    // A job handled whose files are still there (its move failed) is not taken again until
    // one of its files changes. False when the daemon's state file could not be written.
    bool setAside(const IncomingJob& job);
    // Keeps the set-aside jobs in the file at `path` (the daemon's state), so that they stay
    // set aside after a restart; reads the ones kept there before. False when the file exists
    // but cannot be read.
    bool keepSetAsideIn(const std::string& path);

private:
    struct Look {
        std::uintmax_t dataSize = 0, paramSize = 0;
        std::int64_t dataTime = 0, paramTime = 0;
        bool operator==(const Look&) const = default;
    };
    std::map<std::string, Look> previous_;
    std::map<std::string, Look> setAside_;
    std::string setAsideFile_;
    bool saveSetAside() const;
    std::vector<std::string> links_;
    int seen_ = 0;
};
