#include "analysis/batch/jobs/incoming_jobs.h"

#include "analysis/batch/jobs/job_files.h"
#include "platform/text/replacing_file.h"
#include "platform/text/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A regular file itself; a link (even to a regular file) is not one. Its size, modification
// and change times (a file moved out and back keeps the first two, not the third).
bool statFile(const std::string& path, std::uint64_t& size, std::int64_t& modified, std::int64_t& changed) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

// The state of a job's two files; false when either is not a regular file.
bool statJob(const std::string& dataPath, const std::string& paramPath, HeldJob& l) {
    return statFile(dataPath, l.dataSize, l.dataTime, l.dataChanged) &&
           statFile(paramPath, l.paramSize, l.paramTime, l.paramChanged);
}

// The parameter file beside a data file (CheckforDat's pairing).
std::string paramPathOf(const std::string& dataPath) {
    std::string param;
    CheckforDat(dataPath, param);
    return param;
}

std::int64_t wallClock() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void localTime(std::int64_t nanoseconds, int out[6]) {
    const std::time_t t = static_cast<std::time_t>(nanoseconds / 1000000000);
    std::tm tm{};
    localtime_r(&t, &tm);
    out[0] = tm.tm_year + 1900;
    out[1] = tm.tm_mon + 1;
    out[2] = tm.tm_mday;
    out[3] = tm.tm_hour;
    out[4] = tm.tm_min;
    out[5] = tm.tm_sec;
}

} // namespace

std::vector<IncomingJob> IncomingWatch::look(const std::string& incoming,
                                             const std::vector<std::string>& profiles) {
    return look(incoming, profiles, wallClock());
}

void IncomingWatch::forgetGoneOrDue(std::int64_t now) {
    bool changed = false;
    for (auto it = setAside_.begin(); it != setAside_.end();) {
        HeldJob l;
        if (!statJob(it->first, paramPathOf(it->first), l)) {
            it = setAside_.erase(it); // moved away or removed: nothing is held any more
            changed = true;
        } else if (it->second.passing && now - it->second.since >= HeldJobRetryDelay(it->second.tries)) {
            released_.insert(*it);
            retrying_[it->first] = it->second;
            it = setAside_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        saveSetAside();
}

std::vector<IncomingJob> IncomingWatch::look(const std::string& incoming,
                                             const std::vector<std::string>& profiles, std::int64_t clock) {
    released_.clear();
    forgetGoneOrDue(clock);
    HeldJobs now;
    std::vector<std::pair<IncomingJob, std::int64_t>> ready;
    links_.clear();
    auto isLink = [this](const std::string& path) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return false;
        links_.push_back(path);
        return true;
    };
    // The incoming folder itself holds the first profile's jobs; each profile's sub-folder its own.
    std::vector<std::pair<std::string, int>> folders = {{incoming, 0}};
    for (int p = 0; p < static_cast<int>(profiles.size()); ++p) {
        if (profiles[static_cast<std::size_t>(p)].empty())
            continue;
        const std::string folder = (fs::path(incoming) / profiles[static_cast<std::size_t>(p)]).string();
        if (!isLink(folder)) // a linked profile folder would hand over another folder's files
            folders.emplace_back(folder, p);
    }
    for (const auto& [folder, p] : folders) {
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::string paramName;
            // Only names ending in ".dat" are data files; CheckforDat pairs them with ".txt".
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".dat") != 0 ||
                CheckforDat(name, paramName) != 1)
                continue;
            if (CheckforTxt(paramName, names, static_cast<int>(names.size())) != 1)
                continue; // the parameter file has not arrived yet
            IncomingJob job;
            job.folder = folder;
            job.dataName = name;
            job.paramName = paramName;
            job.profile = p;
            const bool dataLinked = isLink(job.dataPath());
            if (isLink(job.paramPath()) || dataLinked)
                continue;
            HeldJob l;
            if (!statJob(job.dataPath(), job.paramPath(), l))
                continue;
            const std::string key = job.dataPath();
            now[key] = l;
            const auto before = previous_.find(key);
            if (before == previous_.end() || !(before->second == l))
                continue; // new or still growing: look again next time
            const auto aside = setAside_.find(key);
            if (aside != setAside_.end()) {
                if (HeldFilesUnchanged(aside->second, l))
                    continue;
                setAside_.erase(aside);
                saveSetAside();
            }
            job.seen = l;
            const std::int64_t latest = std::max(l.dataTime, l.paramTime);
            localTime(latest, job.time);
            ready.emplace_back(std::move(job), latest);
        }
    }
    previous_ = std::move(now);
    seen_ = static_cast<int>(previous_.size());
    // Oldest first: CompareFileTimes on the files' local times, then the finer clock, then name.
    std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) {
        int t[6];
        std::copy(std::begin(a.first.time), std::end(a.first.time), t);
        const int c = CompareFileTimes(t, b.first.time);
        if (c != 0)
            return c < 0; // b later: a is older
        if (a.second != b.second)
            return a.second < b.second;
        return a.first.dataName < b.first.dataName;
    });
    std::vector<IncomingJob> jobs;
    for (auto& r : ready)
        jobs.push_back(std::move(r.first));
    return jobs;
}

bool IncomingWatch::setAside(const IncomingJob& job, const std::string& reason, bool passing,
                             const std::string& failBase) {
    return setAside(job, reason, passing, wallClock(), failBase);
}

bool IncomingWatch::setAside(const IncomingJob& job, const std::string& reason, bool passing,
                             std::int64_t now, const std::string& failBase) {
    HeldJob l;
    const auto retried = retrying_.find(job.dataPath());
    if (!statJob(job.dataPath(), job.paramPath(), l)) {
        if (retried != retrying_.end())
            retrying_.erase(retried);
        return true;
    }
    // A job tried again counts its tries while its files keep their sizes and times (a move
    // that put a file back changed only its change time).
    auto sameFiles = [&](const HeldJob& a) {
        return a.dataSize == l.dataSize && a.paramSize == l.paramSize && a.dataTime == l.dataTime &&
               a.paramTime == l.paramTime;
    };
    const HeldJob* before =
        retried != retrying_.end() && sameFiles(retried->second) ? &retried->second : nullptr;
    l.tries = before ? before->tries + 1 : 1;
    l.reason = reason;
    l.passing = passing && l.tries < kHeldJobTries;
    l.since = now;
    l.failBase = failBase.empty() && before ? before->failBase : failBase;
    if (retried != retrying_.end())
        retrying_.erase(retried);
    setAside_[job.dataPath()] = l;
    return saveSetAside();
}

const HeldJob* IncomingWatch::retryOf(const std::string& dataPath) const {
    const auto it = retrying_.find(dataPath);
    if (it == retrying_.end())
        return nullptr;
    HeldJob now;
    if (!statJob(dataPath, paramPathOf(dataPath), now) || !HeldFilesUnchanged(it->second, now))
        return nullptr;
    return &it->second;
}

bool IncomingWatch::keepSetAsideIn(const std::string& path, std::vector<std::string>* log) {
    setAsideFile_ = path;
    released_.clear();
    std::string text;
    const text::WholeFileRead read = text::readWholeFile(path, text);
    if (read != text::WholeFileRead::ok)
        return read == text::WholeFileRead::cannotOpen && errno == ENOENT;
    std::vector<std::string> refused;
    HeldJobs kept = ParseHeldJobs(text, &refused);
    if (log)
        for (const std::string& where : refused)
            log->push_back("The held job at " + where + " of " + path +
                           " cannot be read: that job is held no longer and may run again; the other held jobs are kept.");
    for (auto& [job, held] : kept) {
        // A cause that passes may have passed while the daemon was down: such jobs are tried
        // again at once.
        if (held.passing)
            held.since = std::numeric_limits<std::int64_t>::min() / 2;
        setAside_[job] = held;
    }
    forgetGoneOrDue(wallClock());
    return true;
}

bool IncomingWatch::saveSetAside() const {
    if (setAsideFile_.empty())
        return true;
    text::ReplacingFile file(setAsideFile_);
    return file.ok() && file.write(HeldJobsText(setAside_)) && file.commit();
}
