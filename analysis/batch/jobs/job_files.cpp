#include "analysis/batch/jobs/job_files.h"

#include "analysis/batch/jobs/job_results.h"
#include "platform/text/replacing_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

const char* JobResultText(int code) {
    switch (code) {
    case kJobNoiseAboveThreshold:
        return "Peak Picking parameters too low. See Administrator.";
    case kJobNoCalibrationClass:
        return "No Suitable Calibration Class was found.";
    case kJobDataUnreadable:
        return "The data file could not be read.";
    case kJobParametersUnreadable:
        return "The job parameter file could not be read.";
    case kJobStepStopped:
        return "A processing step stopped the job.";
    case kJobFault:
        return "The job ended in an internal fault.";
    case kJobNoPeaks:
        return "No Peaks Found in Search Region.";
    case kJobNotchBelowStart:
        return "Exclude Notch must be within the primary search range.";
    default:
        return "";
    }
}

int CheckforDat(const std::string& name, std::string& out) {
    if (name.find(".dat") == std::string::npos)
        return -1;
    // The name holds ".dat", so it is at least four characters long.
    out = name.substr(0, name.size() - 4) + ".txt";
    return 1;
}

int CheckforTxt(const std::string& name, const std::vector<std::string>& list, int count) {
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i)
        if (list[static_cast<std::size_t>(i)] == name)
            return 1;
    return -1;
}

int CompareFileTimes(int a[6], const int b[6]) {
    for (int i = 0; i < 6; ++i) {
        if (b[i] < a[i]) {
            for (int j = 0; j < 6; ++j)
                a[j] = b[j];
            return 1;
        }
        if (b[i] > a[i])
            return -1;
    }
    return 0;
}

std::string JoinJobFolder(const std::string& drive, const std::string& folder) {
    // The panel's folder texts may end with a separator; the path is the same either way.
    std::string joined = (fs::path(drive) / fs::path(folder)).lexically_normal().string();
    while (joined.size() > 1 && joined.back() == '/')
        joined.pop_back();
    return joined;
}

std::string JobNameOf(const std::string& dataFileName) {
    return dataFileName.size() > 4 ? dataFileName.substr(0, dataFileName.size() - 4) : std::string();
}

std::string FreeJobStem(const std::string& folder, const std::string& name) {
    const fs::path dir(folder);
    auto taken = [&](const std::string& stem) {
        std::error_code ec;
        return fs::exists(dir / (stem + ".dat"), ec) || fs::exists(dir / (stem + ".txt"), ec);
    };
    std::string stem = name;
    for (int n = 1; taken(stem); ++n)
        stem = name + "_" + std::to_string(n);
    return (dir / stem).string();
}

std::string ErrorFileText(int code, const std::vector<std::string>& fault) {
    std::string text = "Error Code = " + std::to_string(code) + "\n";
    // Only these two codes have a line of their own; the others are told by what the job's
    // steps reported.
    const bool explained = code == kJobNoiseAboveThreshold || code == kJobNoCalibrationClass;
    const std::string known = explained ? JobResultText(code) : "";
    if (!known.empty())
        text += known + "\n";
    for (const std::string& line : fault)
        if (line != known)
            text += line + "\n";
    return text;
}

bool PrintErrorFile(const std::string& failBase, int code, const std::vector<std::string>& fault,
                    std::string& why) {
    text::ReplacingFile file(failBase + "_err0r.txt");
    if (file.ok() && file.write(ErrorFileText(code, fault)) && file.commit())
        return true;
    why = "Cannot write " + failBase + "_err0r.txt: " + std::strerror(errno ? errno : EIO);
    return false;
}

namespace {

// Copies `from` to a new file `to` (never an existing one) and syncs it.
bool copyExclusive(const std::string& from, const std::string& to, std::string& why) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = std::strerror(errno);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        why = std::strerror(errno);
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    if (ok && ::fsync(out) != 0)
        ok = false;
    if (!ok)
        why = std::strerror(errno ? errno : EIO);
    ::close(out);
    ::close(in);
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

} // namespace

namespace {

// Puts the file at `to` too, never replacing anything there: a hard link on one file system, an
// exclusive synced copy across file systems. False with `why`.
bool placeCopy(const std::string& from, const std::string& to, std::string& why) {
    if (::link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EEXIST) {
        why = "a file of that name is already there";
        return false;
    }
    if (errno != EXDEV && errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
        why = std::strerror(errno);
        return false;
    }
    return copyExclusive(from, to, why);
}

} // namespace

bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why) {
    if (!placeCopy(from, to, why))
        return false;
    // The new name is on the disk before the old one goes, so a crash never loses the file.
    text::syncFolderOf(to);
    if (::unlink(from.c_str()) != 0) {
        why = std::strerror(errno);
        ::unlink(to.c_str());
        return false;
    }
    text::syncFolderOf(from);
    return true;
}

bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log) {
    // Both files are put in place first; only then do the sources go, so a move that cannot
    // complete leaves the job's files where they were.
    std::vector<std::pair<std::string, std::string>> placed;
    for (const char* ext : {".dat", ".txt"}) {
        const std::string from = sourceBase + ext;
        const std::string to = destBase + ext;
        std::error_code ec;
        if (!fs::exists(from, ec))
            continue;
        std::string why;
        if (!placeCopy(from, to, why)) {
            log.push_back("Cannot move " + from + " to " + to + ": " + why + "; the job's files stay in " +
                          fs::path(from).parent_path().string());
            for (const auto& p : placed)
                ::unlink(p.second.c_str());
            return false;
        }
        placed.emplace_back(from, to);
    }
    if (placed.empty())
        return true;
    text::syncFolderOf(placed.front().second);
    for (const auto& [from, to] : placed) {
        if (::unlink(from.c_str()) != 0) {
            // The job is in both places: the copy in the destination is complete, the source stays.
            log.push_back("Cannot remove " + from + " after copying it to " + to + ": " +
                          std::strerror(errno));
            continue;
        }
        log.push_back("Moved " + from + " to " + to);
    }
    text::syncFolderOf(placed.front().first);
    return true;
}
