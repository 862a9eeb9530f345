#include "analysis/batch/jobs/job_files.h"

#include "analysis/batch/jobs/job_results.h"
#include "platform/text/control_escapes.h"
#include "platform/text/replacing_file.h"
#include "platform/text/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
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
    case kJobOutputsUnwritten:
        return "A result of the job could not be written.";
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

std::string ErrorFileText(int code, const std::vector<std::string>& fault) {
    std::string text = "Error Code = " + std::to_string(code) + "\n";
    // Only these two codes have a line of their own; the others are told by what the job's
    // steps reported.
    const bool explained = code == kJobNoiseAboveThreshold || code == kJobNoCalibrationClass;
    const std::string known = explained ? JobResultText(code) : "";
    if (!known.empty())
        text += known + "\n";
    // Each fault stays on its line whatever the job's name holds.
    for (const std::string& line : fault)
        if (line != known)
            text += text::escapeControls(line) + "\n";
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
    // A link is never copied in place of the file it leads to.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        why = std::strerror(errno);
        if (in >= 0)
            ::close(in);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        why = std::strerror(errno);
        ::close(in);
        return false;
    }
    // The copy keeps the mode of the file it moves.
    bool ok = ::fchmod(out, st.st_mode & 07777) == 0;
    char buffer[1 << 16];
    while (ok) {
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

namespace {

// The move journal: "place" or "remove" on the first line, then each source and destination
// ended by a NUL. Written and synced before each phase of a move.
bool writeMoveJournal(const std::string& journal, const char* phase,
                      const std::vector<std::pair<std::string, std::string>>& moves) {
    if (journal.empty())
        return true;
    std::string text = std::string(phase) + "\n";
    for (const auto& [from, to] : moves)
        text += from + '\0' + to + '\0';
    text::ReplacingFile file(journal);
    return file.ok() && file.write(text) && file.commit();
}

void endMoveJournal(const std::string& journal) {
    if (journal.empty())
        return;
    ::unlink(journal.c_str());
    text::syncFolderOf(journal);
}

bool lstatOf(const std::string& path, struct stat& st) {
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  const std::string& journal) {
    std::vector<std::pair<std::string, std::string>> moves;
    for (const char* ext : {".dat", ".txt"}) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(sourceBase + ext, ec)))
            moves.emplace_back(sourceBase + ext, destBase + ext);
    }
    if (moves.empty())
        return true;
    if (!writeMoveJournal(journal, "place", moves)) {
        log.push_back("Cannot write " + journal + ": " + std::strerror(errno ? errno : EIO) +
                      "; the job's files stay in " + fs::path(sourceBase).parent_path().string());
        return false;
    }
    // Both files are put in place first; only then do the sources go, so a move that cannot
    // complete leaves the job's files where they were.
    std::vector<std::pair<std::string, std::string>> placed;
    for (const auto& [from, to] : moves) {
        std::string why;
        if (!placeCopy(from, to, why)) {
            log.push_back("Cannot move " + from + " to " + to + ": " + why + "; the job's files stay in " +
                          fs::path(from).parent_path().string());
            for (const auto& p : placed)
                ::unlink(p.second.c_str());
            endMoveJournal(journal);
            return false;
        }
        placed.emplace_back(from, to);
    }
    text::syncFolderOf(placed.front().second);
    // From here a restart completes the move rather than undoing it.
    writeMoveJournal(journal, "remove", placed);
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
    endMoveJournal(journal);
    return true;
}

bool RecoverJobMove(const std::string& journal, std::vector<std::string>& log) {
    std::string text;
    const text::WholeFileRead read = text::readWholeFile(journal, text);
    if (read == text::WholeFileRead::cannotOpen && errno == ENOENT)
        return false;
    if (read != text::WholeFileRead::ok) {
        log.push_back("Cannot read " + journal + ": " + std::strerror(errno ? errno : EIO));
        return false;
    }
    const std::size_t eol = text.find('\n');
    const std::string phase = text.substr(0, eol);
    std::vector<std::pair<std::string, std::string>> moves;
    for (std::size_t at = eol == std::string::npos ? text.size() : eol + 1; at < text.size();) {
        const std::size_t a = text.find('\0', at);
        const std::size_t b = a == std::string::npos ? a : text.find('\0', a + 1);
        if (b == std::string::npos)
            break;
        moves.emplace_back(text.substr(at, a - at), text.substr(a + 1, b - a - 1));
        at = b + 1;
    }
    for (const auto& [from, to] : moves) {
        struct stat f {
        }, t{};
        if (!lstatOf(from, f) || !lstatOf(to, t))
            continue; // this file's move is complete, or it never began
        if (phase == "remove") {
            // Every file was in place: the move is completed.
            if (::unlink(from.c_str()) == 0)
                log.push_back("Completed the interrupted move of " + from + " to " + to);
            else
                log.push_back("Cannot remove " + from + " after copying it to " + to + ": " +
                              std::strerror(errno));
        } else if (f.st_dev != t.st_dev || f.st_ino == t.st_ino) {
            // Not every file was in place: the placed ones go, the sources stay.
            ::unlink(to.c_str());
            log.push_back("Undid the interrupted move of " + from + " to " + to);
        }
    }
    if (!moves.empty()) {
        text::syncFolderOf(moves.front().first);
        text::syncFolderOf(moves.front().second);
    }
    endMoveJournal(journal);
    return true;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (!lstatOf(path, st))
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

JobInputs TakeJobInputs(const std::string& inputBase) {
    return {inputBase, IdentityOf(inputBase + ".dat"), IdentityOf(inputBase + ".txt")};
}

bool SameJobInputs(const JobInputs& taken) {
    return IdentityOf(taken.base + ".dat") == taken.data && IdentityOf(taken.base + ".txt") == taken.param;
}
