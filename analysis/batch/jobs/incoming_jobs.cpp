#include "analysis/batch/jobs/incoming_jobs.h"

#include "analysis/batch/jobs/job_files.h"
#include "platform/text/replacing_file.h"
#include "platform/text/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A regular file itself; a link (even to a regular file) is not one.
bool statFile(const std::string& path, std::uintmax_t& size, std::int64_t& nanoseconds) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<std::uintmax_t>(st.st_size);
    nanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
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
    std::map<std::string, Look> now;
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
            Look l;
            if (!statFile(job.dataPath(), l.dataSize, l.dataTime) ||
                !statFile(job.paramPath(), l.paramSize, l.paramTime))
                continue;
            const std::string key = job.dataPath();
            now[key] = l;
            const auto before = previous_.find(key);
            if (before == previous_.end() || !(before->second == l))
                continue; // new or still growing: look again next time
            const auto aside = setAside_.find(key);
            if (aside != setAside_.end()) {
                if (aside->second == l)
                    continue;
                setAside_.erase(aside);
                saveSetAside();
            }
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

bool IncomingWatch::setAside(const IncomingJob& job) {
    Look l;
    if (!statFile(job.dataPath(), l.dataSize, l.dataTime) ||
        !statFile(job.paramPath(), l.paramSize, l.paramTime))
        return true;
    setAside_[job.dataPath()] = l;
    return saveSetAside();
}

bool IncomingWatch::keepSetAsideIn(const std::string& path) {
    setAsideFile_ = path;
    std::string text;
    const text::WholeFileRead read = text::readWholeFile(path, text);
    if (read != text::WholeFileRead::ok)
        return read == text::WholeFileRead::cannotOpen && errno == ENOENT;
    // One line a job: the data file's size and time, the parameter file's, then the path.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        Look l;
        std::string job;
        if (in >> l.dataSize >> l.dataTime >> l.paramSize >> l.paramTime && in.get() == '\t' &&
            std::getline(in, job) && !job.empty())
            setAside_[job] = l;
    }
    return true;
}

bool IncomingWatch::saveSetAside() const {
    if (setAsideFile_.empty())
        return true;
    std::string text;
    for (const auto& [job, l] : setAside_)
        text += std::to_string(l.dataSize) + " " + std::to_string(l.dataTime) + " " +
                std::to_string(l.paramSize) + " " + std::to_string(l.paramTime) + "\t" + job + "\n";
    text::ReplacingFile file(setAsideFile_);
    return file.ok() && file.write(text) && file.commit();
}
