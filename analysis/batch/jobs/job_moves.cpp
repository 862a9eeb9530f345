#include "analysis/batch/jobs/job_moves.h"

#include "analysis/batch/jobs/job_outputs_owner.h"
#include "platform/text/replacing_file.h"
#include "platform/text/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Copies `from` to a new file `to` (never an existing one) and syncs it. False with `why` and
// the error number in `error`.
bool copyExclusive(const std::string& from, const std::string& to, std::string& why, int& error) {
    // A link is never copied in place of the file it leads to.
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        error = errno;
        why = std::strerror(error);
        if (in >= 0)
            ::close(in);
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        error = errno;
        why = error == EEXIST ? "a file of that name is already there" : std::strerror(error);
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
    if (!ok) {
        error = errno ? errno : EIO;
        why = std::strerror(error);
    }
    ::close(out);
    ::close(in);
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// Errors of link() that say the two names are on different file systems, or that this file
// system makes no hard links.
bool noHardLink(int error) {
    return error == EXDEV || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK;
}

// Gives the file `from` the second name `to` in the same folder, never replacing a file there.
// 0, or the error number.
int nameNoReplace(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (!noHardLink(errno))
        return errno;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

enum class Link { Made, NeedsCopy, Failed };

// Gives `from` the second name `to` as a hard link, never replacing a file there. NeedsCopy
// when the two names lie on different file systems or this one makes no hard links; Failed,
// with `why` and `error` set, when the name is taken or the link fails otherwise.
Link linkNoReplace(const std::string& from, const std::string& to, std::string& why, int& error) {
    if (::link(from.c_str(), to.c_str()) == 0)
        return Link::Made;
    error = errno;
    if (error == EEXIST) {
        why = "a file of that name is already there";
        return Link::Failed;
    }
    if (!noHardLink(error)) {
        why = std::strerror(error);
        return Link::Failed;
    }
    return Link::NeedsCopy;
}

std::string folderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// The file at the entry's source is the one the move took.
bool sourceIsTaken(const MoveJournalEntry& e) {
    const auto id = IdentityOf(e.from);
    return id && e.source && *id == *e.source;
}

// The file at the entry's destination is the copy the move placed: the file it took, under a
// second name, or the copy written down in the journal.
bool placedIsOurs(const MoveJournalEntry& e) {
    const auto id = IdentityOf(e.to);
    return id && ((e.source && *id == *e.source) || (e.placed && *id == *e.placed));
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Puts the entry's file at its destination, never replacing a file there: a hard link on one
// file system; across file systems a synced copy under a temporary name beside the
// destination, written down in the journal before it takes the destination's name.
bool placeEntry(MoveJournal& journal, MoveJournalEntry& e, MoveJournalFile& file,
                std::vector<std::string>& log, std::string& why, int& error) {
    switch (linkNoReplace(e.from, e.to, why, error)) {
    case Link::Made:
        e.placed = IdentityOf(e.to);
        return true;
    case Link::Failed:
        return false;
    case Link::NeedsCopy:
        break;
    }
    const std::string temporary = text::temporaryNameBeside(e.to);
    if (!copyExclusive(e.from, temporary, why, error))
        return false;
    e.placed = IdentityOf(temporary);
    file.write(journal, log);
    error = nameNoReplace(temporary, e.to);
    if (error == 0)
        return true;
    ::unlink(temporary.c_str());
    if (error == EEXIST) {
        why = "a file of that name is already there";
        return false;
    }
    if (!noHardLink(error) && error != EINVAL && error != ENOSYS) {
        why = std::strerror(error);
        return false;
    }
    // A file system that can neither link nor rename without replacing: the copy is made
    // under its name at once (still never over a file), and written down once it is whole.
    if (!copyExclusive(e.from, e.to, why, error))
        return false;
    e.placed = IdentityOf(e.to);
    file.write(journal, log);
    return true;
}

// Removes the copies the move placed whose source is still there, so the job stays whole
// where it was. A copy whose source is gone is the only one left, and stays.
void undoPlacements(const MoveJournal& journal, std::vector<std::string>& log, bool recovering) {
    for (const MoveJournalEntry& e : journal.entries) {
        if (!sourceIsTaken(e) || !placedIsOurs(e))
            continue;
        if (::unlink(e.to.c_str()) == 0 && recovering)
            log.push_back("Undid the interrupted move of " + e.from + " to " + e.to);
    }
    if (!journal.entries.empty())
        text::syncFolderOf(journal.entries.front().to);
}

// Places every file of the journal that is not yet in place, then removes the sources. Files
// that are no longer the ones the move took are left alone.
bool carryOutMove(MoveJournal& journal, MoveJournalFile& file, std::vector<std::string>& log, bool recovering,
                  MoveFault* fault) {
    journal.phase = "place";
    for (MoveJournalEntry& e : journal.entries) {
        if (!sourceIsTaken(e) || placedIsOurs(e))
            continue;
        std::string why;
        int error = 0;
        if (!placeEntry(journal, e, file, log, why, error)) {
            const std::string line =
                (recovering ? "Cannot complete the interrupted move of " : "Cannot move ") + e.from + " to " +
                e.to + ": " + why + "; the job's files stay in " + folderOf(e.from);
            log.push_back(line);
            if (fault)
                *fault = {error, line};
            undoPlacements(journal, log, recovering);
            file.end();
            return false;
        }
    }
    if (!journal.entries.empty())
        text::syncFolderOf(journal.entries.front().to);
    // From here a restart completes the move rather than undoing it.
    journal.phase = "remove";
    file.write(journal, log);
    for (const MoveJournalEntry& e : journal.entries) {
        if (!sourceIsTaken(e) || !placedIsOurs(e))
            continue;
        if (::unlink(e.from.c_str()) != 0) {
            // The job is in both places: the copy in the destination is complete, the source stays.
            log.push_back("Cannot remove " + e.from + " after copying it to " + e.to + ": " +
                          std::strerror(errno));
            continue;
        }
        log.push_back((recovering ? "Completed the interrupted move of " : "Moved ") + e.from + " to " +
                      e.to);
    }
    if (!journal.entries.empty())
        text::syncFolderOf(journal.entries.front().from);
    file.end();
    return true;
}

// A journal of the earlier form says which names the move used, not which files: a file
// there now may have come after it, so nothing is removed; what was left is named.
void recoverUnidentified(const MoveJournal& journal, std::vector<std::string>& log) {
    for (const MoveJournalEntry& e : journal.entries)
        if (exists(e.from) && exists(e.to))
            log.push_back("Left " + e.from + " and " + e.to +
                          " as they are: the interrupted move between them was written down without the "
                          "files' identities.");
}

void recoverIdentified(MoveJournal& journal, MoveJournalFile& file, std::vector<std::string>& log) {
    bool completable = true;
    for (const MoveJournalEntry& e : journal.entries) {
        const bool taken = sourceIsTaken(e);
        if (!taken && exists(e.from)) {
            // A file written over in place under a name that still shares it with the copy
            // changed the copy too: the job's own file is lost, which is said.
            const auto from = IdentityOf(e.from), to = IdentityOf(e.to);
            const bool shared = from && to && from->device == to->device && from->inode == to->inode;
            log.push_back(
                e.from + " is not the file the interrupted move took; it stays there as a new job." +
                (shared ? " It was written over in place, and so was " + e.to + ", the same file." : ""));
        }
        if (taken && !placedIsOurs(e) && exists(e.to)) {
            log.push_back("Cannot complete the interrupted move of " + e.from + ": " + e.to +
                          " is another file; the job's files stay in " + folderOf(e.from));
            completable = false;
        }
    }
    if (completable) {
        carryOutMove(journal, file, log, true, nullptr);
        return;
    }
    undoPlacements(journal, log, true);
    file.end();
}

// The stem of a destination named stem + ".dat" or ".txt".
std::string stemOf(const std::string& path) {
    return path.size() > 4 ? path.substr(0, path.size() - 4) : path;
}

void reportInterruptedRun(const MoveJournal& journal, std::vector<std::string>& log) {
    if (journal.entries.empty())
        return;
    std::vector<std::string> suffixes = {"_err0r.txt"};
    for (JobOutput o : kAllJobOutputs)
        suffixes.push_back(JobOutputSuffix(o));
    std::set<std::string> stems;
    std::string found;
    for (const MoveJournalEntry& e : journal.entries) {
        if (!stems.insert(stemOf(e.to)).second)
            continue;
        std::set<std::string> seen;
        for (const std::string& suffix : suffixes) {
            const std::string path = stemOf(e.to) + suffix;
            if (seen.insert(path).second && exists(path))
                found += (found.empty() ? "" : ", ") + path;
        }
    }
    const std::string& job = journal.entries.front().from;
    log.push_back(found.empty() ? "An interrupted run of " + job + " left no outputs."
                                : "Outputs of an interrupted run of " + job + ": " + found);
}

} // namespace

bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why) {
    int error = 0;
    const Link link = linkNoReplace(from, to, why, error);
    if (link == Link::Failed || (link == Link::NeedsCopy && !copyExclusive(from, to, why, error)))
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

bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  MoveJournalFile& journal, MoveFault* fault) {
    MoveJournal move;
    move.phase = "place";
    for (const char* ext : {".dat", ".txt"})
        if (const auto id = IdentityOf(sourceBase + ext))
            move.entries.push_back({sourceBase + ext, destBase + ext, id, std::nullopt});
    if (move.entries.empty())
        return true;
    // Without a journal the move still goes ahead; an older journal must not describe it.
    if (!journal.write(move, log))
        journal.end();
    return carryOutMove(move, journal, log, false, fault);
}

bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  const std::string& journal) {
    MoveJournalFile file(journal);
    return MoveJobFiles(destBase, sourceBase, log, file);
}

void NoteJobRun(MoveJournalFile& journal, const std::string& inputBase, const std::string& outputBase,
                const std::string& failBase, std::vector<std::string>& log) {
    MoveJournal run;
    run.phase = "run";
    for (const std::string& base : {outputBase, failBase})
        for (const char* ext : {".dat", ".txt"})
            run.entries.push_back({inputBase + ext, base + ext, IdentityOf(inputBase + ext), std::nullopt});
    journal.write(run, log);
}

bool RecoverJobMove(const std::string& path, std::vector<std::string>& log) {
    std::string text;
    const text::WholeFileRead read = text::readWholeFile(path, text);
    if (read == text::WholeFileRead::cannotOpen && errno == ENOENT)
        return false;
    if (read != text::WholeFileRead::ok) {
        log.push_back("Cannot read " + path + ": " + std::strerror(errno ? errno : EIO));
        return false;
    }
    MoveJournalFile file(path);
    std::optional<MoveJournal> journal = ParseMoveJournal(text);
    if (!journal) {
        log.push_back(path +
                      " is not a move journal the daemon can read; nothing was moved back or removed.");
        file.end();
        return true;
    }
    if (journal->phase == "run") {
        reportInterruptedRun(*journal, log);
        file.end();
    } else if (journal->identified) {
        recoverIdentified(*journal, file, log);
    } else {
        recoverUnidentified(*journal, log);
        file.end();
    }
    return true;
}
