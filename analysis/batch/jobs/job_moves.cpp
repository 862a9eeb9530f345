#include "analysis/batch/jobs/job_moves.h"

#include "analysis/batch/jobs/job_outputs_owner.h"
#include "analysis/batch/jobs/leftover_temporaries.h"
#include "analysis/batch/jobs/no_replace_moves.h"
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

std::string folderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// What stands at a job's name when it is not a regular file (" is a symbolic link", " is a
// FIFO", ...); empty when a regular file or nothing is there. Such an entry is never the job's
// file: it is not followed, opened or removed.
std::string notAJobFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return NotARegularFile(st.st_mode);
}

// A regular file stands at the entry's source name (whichever file it is).
bool sourceThere(const MoveJournalEntry& e) {
    return RegularFileIdentityOf(e.from).has_value();
}

// The file at the entry's source is the one the move took.
bool sourceIsTaken(const MoveJournalEntry& e) {
    const auto id = RegularFileIdentityOf(e.from);
    return id && e.source && SameFile(*id, *e.source);
}

// The file at the entry's destination is the one the move placed: the copy written down in
// the journal, or the file it took under its new name. A name can only be given on the file
// system the file is on, so the latter holds only while the destination's device is the
// source's (the two names' devices now, whatever device the journal saw before a remount).
bool placedIsOurs(const MoveJournalEntry& e) {
    const auto id = RegularFileIdentityOf(e.to);
    if (!id)
        return false;
    if (e.placed && SameFile(*id, *e.placed))
        return true;
    return e.source && SameFile(*id, *e.source) && DeviceOf(e.from) == id->device;
}

// The first file of the job that is no longer the one the move took: another file under the
// source's name (whether or not the file taken is in place), or no file there without the one
// taken in place. Null while the job is whole.
const MoveJournalEntry* changedEntry(const MoveJournal& journal) {
    for (const MoveJournalEntry& e : journal.entries) {
        if (sourceThere(e) ? sourceIsTaken(e) : placedIsOurs(e))
            continue;
        return &e;
    }
    return nullptr;
}

// The log line for a job whose file `e` changed: it stays (or goes back) in the incoming
// folder, and runs again.
std::string changedLine(const MoveJournalEntry& e, bool recovering) {
    const std::string other = notAJobFile(e.from);
    const std::string what = sourceThere(e)   ? " is not the file the "
                             : other.empty() ? " is gone, and is not the file the "
                                             : other + ", not the file the ";
    return e.from + what + (recovering ? "interrupted move took" : "job took") +
           "; the job's files stay in " + folderOf(e.from) + " and the job runs again" +
           (recovering ? "." : " as the next job.");
}

// A regular file opened for reading without following a link or waiting on a FIFO's writer,
// and only while it is still the file `expected`; -1 otherwise.
int openRegular(const std::string& path, const FileIdentity& expected) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && OneFileNow(IdentityOfStat(st), expected))
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Reads up to `size` bytes, fewer only at the end of the file; -1 when a read fails.
ssize_t readFull(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = JobFileRead(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// The two regular files `a` and `b` (as their identities say) hold the same bytes, both read to
// their ends. Anything else at either name is never opened, so the answer is false.
bool sameBytes(const std::string& a, const FileIdentity& idA, const std::string& b, const FileIdentity& idB) {
    if (idA.size != idB.size)
        return false;
    const int fa = openRegular(a, idA);
    const int fb = fa < 0 ? -1 : openRegular(b, idB);
    bool same = fa >= 0 && fb >= 0;
    constexpr std::size_t kPiece = std::size_t(1) << 16;
    std::vector<char> buffer(same ? 2 * kPiece : 0);
    while (same) {
        char* ba = buffer.data();
        char* bb = ba + kPiece;
        const ssize_t na = readFull(fa, ba, kPiece), nb = readFull(fb, bb, kPiece);
        if (na < 0 || na != nb || std::memcmp(ba, bb, static_cast<std::size_t>(na)) != 0)
            same = false;
        else if (na == 0)
            break;
    }
    for (int fd : {fa, fb})
        if (fd >= 0)
            ::close(fd);
    return same;
}

// Puts a file the move took back under its source name, never replacing a file there.
void moveBack(const MoveJournalEntry& e, std::vector<std::string>& log) {
    std::string why;
    if (MoveFileNoReplace(e.to, e.from, why))
        log.push_back("Moved " + e.to + " back to " + e.from);
    else
        log.push_back("Cannot move " + e.to + " back to " + e.from + ": " + why);
}

// The job's files settled as one in the incoming folder: the copies the move placed whose
// source is still there go, a file the move already took goes back, and a source that is no
// longer the file taken stays as it is. A name the move gave the file it took that now leads
// to the changed source (written over in place) goes too, as the one copy of the job's file
// the move had placed is then that source; any other file the move placed stays where it is.
// Only regular files are compared: what a link at a source leads to is never looked at.
void keepInIncoming(const MoveJournal& journal, std::vector<std::string>& log, bool recovering) {
    for (const MoveJournalEntry& e : journal.entries) {
        const bool ours = placedIsOurs(e);
        if (sourceIsTaken(e)) {
            if (ours && ::unlink(e.to.c_str()) == 0 && recovering)
                log.push_back("Undid the interrupted move of " + e.from + " to " + e.to);
            continue;
        }
        const auto from = RegularFileIdentityOf(e.from), to = RegularFileIdentityOf(e.to);
        if (!from) {
            if (const std::string other = notAJobFile(e.from); ours && !other.empty())
                log.push_back(e.to + ", the file the move took from " + e.from + ", stays there: " + e.from +
                              other + ".");
            else if (ours)
                moveBack(e, log);
            continue;
        }
        if (to && OneFileNow(*from, *to) && e.source && to->inode == e.source->inode) {
            ::unlink(e.to.c_str());
            log.push_back(e.from + " was written over in place, and so was " + e.to +
                          ", the same file; that second name is removed.");
        } else if (ours && sameBytes(e.from, *from, e.to, *to)) {
            // Only the source's time changed: the copy holds nothing the source does not.
            if (::unlink(e.to.c_str()) == 0 && recovering)
                log.push_back("Undid the interrupted move of " + e.from + " to " + e.to);
        } else if (ours) {
            log.push_back(e.to + ", the file the move took from " + e.from +
                          " before it changed, stays there.");
        }
    }
    for (const MoveJournalEntry& e : journal.entries) {
        text::syncFolderOf(e.to);
        text::syncFolderOf(e.from);
    }
}

// How placing a file went.
enum class Placed { Done, Failed, NotTheFile };

// Puts the entry's file at its destination, never replacing a file there: a rename on one file
// system (a hard link where it cannot rename without replacing); across file systems a synced
// copy under a temporary name beside the destination, written down in the journal before it
// takes the destination's name. NotTheFile, with nothing placed, when the file at the source
// is no longer the one the move took.
Placed placeEntry(MoveJournal& journal, MoveJournalEntry& e, MoveJournalFile& file,
                  std::vector<std::string>& log, std::string& why, int& error, bool& sourceUnreadable) {
    switch (const NameResult named = nameOnOneFileSystem(e.from, e.to, why, error)) {
    case NameResult::Moved:
    case NameResult::Linked:
        e.placed = IdentityOf(e.to);
        // Another file put under the source's name since it was checked is not the job's.
        if (!e.placed || !e.source || !SameFile(*e.placed, *e.source)) {
            std::string ignored;
            if (named == NameResult::Moved)
                MoveFileNoReplace(e.to, e.from, ignored);
            else
                ::unlink(e.to.c_str());
            e.placed.reset();
            return Placed::NotTheFile;
        }
        return Placed::Done;
    case NameResult::Failed:
        return Placed::Failed;
    case NameResult::OtherFileSystem:
        break;
    }
    auto copy = [&](const std::string& to) {
        switch (copyExclusive(e.from, to, why, error, &sourceUnreadable, e.source)) {
        case CopyResult::Made:
            return Placed::Done;
        case CopyResult::NotTheFile:
            return Placed::NotTheFile;
        case CopyResult::Failed:
            break;
        }
        return Placed::Failed;
    };
    const std::string temporary = text::temporaryNameBeside(e.to);
    if (const Placed copied = copy(temporary); copied != Placed::Done)
        return copied;
    e.placed = IdentityOf(temporary);
    file.write(journal, log);
    std::string nameWhy;
    switch (nameOnOneFileSystem(temporary, e.to, nameWhy, error)) {
    case NameResult::Moved:
        return Placed::Done;
    case NameResult::Linked:
        ::unlink(temporary.c_str());
        return Placed::Done;
    case NameResult::Failed:
        ::unlink(temporary.c_str());
        why = nameWhy;
        return Placed::Failed;
    case NameResult::OtherFileSystem:
        break;
    }
    ::unlink(temporary.c_str());
    // A file system that can neither link nor rename without replacing: the copy is made
    // under its name at once (still never over a file), and written down once it is whole.
    if (const Placed copied = copy(e.to); copied != Placed::Done)
        return copied;
    e.placed = IdentityOf(e.to);
    file.write(journal, log);
    return Placed::Done;
}

// Ends a move whose job could not go where it was to go: its files stay in, or go back to,
// the incoming folder.
bool settleInIncoming(const MoveJournal& journal, MoveJournalFile& file, std::vector<std::string>& log,
                      bool recovering, const std::string& line) {
    keepInIncoming(journal, log, recovering);
    if (!line.empty())
        log.push_back(line);
    file.end();
    return false;
}

// Places every file of the journal that is not yet in place, then removes the sources that
// kept their name. The job's two files are settled as one: when either is no longer the file
// the move took, both stay in (or go back to) the incoming folder.
bool carryOutMove(MoveJournal& journal, MoveJournalFile& file, std::vector<std::string>& log, bool recovering,
                  MoveFault* fault) {
    journal.phase = "place";
    for (MoveJournalEntry& e : journal.entries) {
        if (const MoveJournalEntry* changed = changedEntry(journal)) {
            if (fault)
                *fault = {0, changedLine(*changed, recovering), false, true};
            return settleInIncoming(journal, file, log, recovering, changedLine(*changed, recovering));
        }
        if (placedIsOurs(e))
            continue;
        std::string why;
        int error = 0;
        bool unreadable = false;
        const Placed placed = placeEntry(journal, e, file, log, why, error, unreadable);
        if (placed == Placed::NotTheFile) {
            if (fault)
                *fault = {0, changedLine(e, recovering), false, true};
            return settleInIncoming(journal, file, log, recovering, changedLine(e, recovering));
        }
        if (placed == Placed::Failed) {
            const std::string line =
                (recovering ? "Cannot complete the interrupted move of " : "Cannot move ") + e.from + " to " +
                e.to + ": " + why + "; the job's files stay in " + folderOf(e.from);
            if (fault)
                *fault = {error, line, unreadable, false};
            return settleInIncoming(journal, file, log, recovering, line);
        }
    }
    if (!journal.entries.empty())
        text::syncFolderOf(journal.entries.front().to);
    // From here a restart completes the move rather than undoing it.
    journal.phase = "remove";
    file.write(journal, log);
    for (const MoveJournalEntry& e : journal.entries) {
        if (const MoveJournalEntry* changed = changedEntry(journal)) {
            if (fault)
                *fault = {0, changedLine(*changed, recovering), false, true};
            return settleInIncoming(journal, file, log, recovering, changedLine(*changed, recovering));
        }
        if (!sourceIsTaken(e) || !placedIsOurs(e))
            continue;
        if (::unlink(e.from.c_str()) != 0) {
            // The job is in both places: the copy in the destination is complete, the source stays.
            log.push_back("Cannot remove " + e.from + " after copying it to " + e.to + ": " +
                          std::strerror(errno));
            continue;
        }
    }
    for (const MoveJournalEntry& e : journal.entries)
        if (!sourceThere(e) && placedIsOurs(e))
            log.push_back((recovering ? "Completed the interrupted move of " : "Moved ") + e.from + " to " +
                          e.to);
    if (!journal.entries.empty())
        text::syncFolderOf(journal.entries.front().from);
    file.end();
    return true;
}

// Why the journal's move cannot be settled now: a folder it names is not there (a disk or a
// share not mounted yet, a folder taken away), or, once every file was placed, a file of the
// job stands neither at its source nor in place. Empty when it can be settled.
std::string whyItWaits(const MoveJournal& journal) {
    for (const MoveJournalEntry& e : journal.entries)
        for (const std::string* name : {&e.from, &e.to}) {
            const std::string folder = folderOf(*name);
            struct stat st {};
            if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return "the folder " + folder + " is not there";
        }
    if (journal.phase == "remove")
        for (const MoveJournalEntry& e : journal.entries)
            if (!sourceThere(e) && !exists(e.to))
                return "neither " + e.from + " nor " + e.to + " is there";
    return {};
}

// Every folder the journal names is there.
bool foldersThere(const MoveJournal& journal) {
    const std::string why = whyItWaits(journal);
    return why.empty() || why.rfind("the folder ", 0) != 0;
}

// Once every file was placed, the first file of the job found neither at its source nor in
// place while another file the move placed is in place beside it: the folder is the one the
// move wrote to (not an empty mount point of a disk that is not back yet), so that file was
// removed while the daemon was down and the move can never be completed. Null when none.
const MoveJournalEntry* lostEntry(const MoveJournal& journal) {
    if (journal.phase != "remove")
        return nullptr;
    for (const MoveJournalEntry& e : journal.entries) {
        if (exists(e.from) || exists(e.to))
            continue;
        for (const MoveJournalEntry& other : journal.entries)
            if (&other != &e && folderOf(other.to) == folderOf(e.to) && placedIsOurs(other))
                return &e;
    }
    return nullptr;
}

std::string whereItIs(const std::string& path) {
    if (!exists(path))
        return path + " is not there";
    const std::string other = notAJobFile(path);
    return path + (other.empty() ? " is there" : other);
}

// Puts the journal aside under its name and `suffix` (never over another file), so that it is
// kept for the operator and no longer read. The name it now has; empty when it stayed.
std::string setJournalAside(const std::string& path, const std::string& suffix, std::vector<std::string>& log) {
    std::string why;
    for (int n = 0; n < 100; ++n) {
        const std::string aside = path + suffix + (n == 0 ? "" : "-" + std::to_string(n));
        if (exists(aside))
            continue;
        if (MoveFileNoReplace(path, aside, why))
            return aside;
        break;
    }
    log.push_back("Cannot keep " + path + " aside: " + (why.empty() ? "every name is taken" : why) +
                  "; it is removed.");
    ::unlink(path.c_str());
    return {};
}

// A move that can never be completed: what is missing and where each of the job's files is,
// said once; the journal kept aside under a name that says so, and the daemon goes on.
void giveUpLostMove(const MoveJournal& journal, const MoveJournalEntry& lost, const std::string& path,
                    std::vector<std::string>& log) {
    std::string where;
    for (const MoveJournalEntry& e : journal.entries)
        if (&e != &lost)
            where += "; " + whereItIs(e.from) + ", " + whereItIs(e.to);
    const std::string aside = setJournalAside(path, ".cannot-complete", log);
    log.push_back("The interrupted move of " + lost.from + " to " + lost.to +
                  " cannot be completed: that file is at neither name, removed while the daemon was down" +
                  where + ". Nothing more is moved or removed" +
                  (aside.empty() ? "" : "; its journal is kept as " + aside) + ", and jobs are taken again.");
}

// What a journal that cannot be read names: every path among its fields and lines that looks
// like a job's file, and where each is now.
std::string namedInDamaged(const std::string& text) {
    std::set<std::string> seen;
    std::string found;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\0' && text[i] != '\n')
            continue;
        const std::string field = text.substr(start, i - start);
        start = i + 1;
        if (field.empty() || field.front() != '/' || !seen.insert(field).second)
            continue;
        found += (found.empty() ? "" : "; ") + whereItIs(field);
    }
    return found;
}

// What stands at a source name and is not a regular file is named once, and left alone.
void noteOthersAtSources(const MoveJournal& journal, std::vector<std::string>& log) {
    for (const MoveJournalEntry& e : journal.entries)
        if (const std::string other = notAJobFile(e.from); !other.empty())
            log.push_back(e.from + other + ", not a job's file; it is not followed or opened and stays as it is.");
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
    if (const MoveJournalEntry* changed = changedEntry(journal)) {
        settleInIncoming(journal, file, log, true, changedLine(*changed, true));
        return;
    }
    bool completable = true;
    for (const MoveJournalEntry& e : journal.entries) {
        if (sourceIsTaken(e) && !placedIsOurs(e) && exists(e.to)) {
            log.push_back("Cannot complete the interrupted move of " + e.from + ": " + e.to +
                          " is another file; the job's files stay in " + folderOf(e.from));
            completable = false;
        }
    }
    if (completable)
        carryOutMove(journal, file, log, true, nullptr);
    else
        settleInIncoming(journal, file, log, true, "");
}

// The stem of a destination named stem + ".dat" or ".txt".
std::string stemOf(const std::string& path) {
    return path.size() > 4 ? path.substr(0, path.size() - 4) : path;
}

// What a job writes under its stem: its outputs, its error file and its moved files.
std::vector<std::string> suffixesOfAJob() {
    std::vector<std::string> suffixes = {"_err0r.txt"};
    for (JobOutput o : kAllJobOutputs)
        suffixes.push_back(JobOutputSuffix(o));
    for (const char* ext : {".dat", ".txt"})
        suffixes.push_back(ext);
    return suffixes;
}

void reportInterruptedRun(const MoveJournal& journal, std::vector<std::string>& log) {
    if (journal.entries.empty())
        return;
    std::set<std::string> stems;
    std::string found;
    for (const MoveJournalEntry& e : journal.entries) {
        if (!stems.insert(stemOf(e.to)).second)
            continue;
        std::set<std::string> seen;
        for (const std::string& suffix : suffixesOfAJob()) {
            if (suffix == ".dat" || suffix == ".txt")
                continue;
            const std::string path = stemOf(e.to) + suffix;
            if (seen.insert(path).second && exists(path))
                found += (found.empty() ? "" : ", ") + path;
        }
    }
    const std::string& job = journal.entries.front().from;
    log.push_back(found.empty() ? "An interrupted run of " + job + " left no outputs."
                                : "Outputs of an interrupted run of " + job + ": " + found);
}

// The files the journal's run or move wrote, whose temporaries a crash may have left: every
// file of the run's stems, or the move's destinations.
std::vector<std::string> filesWritten(const MoveJournal& journal) {
    std::set<std::string> files;
    for (const MoveJournalEntry& e : journal.entries) {
        if (journal.phase != "run") {
            files.insert(e.to);
            continue;
        }
        for (const std::string& suffix : suffixesOfAJob())
            files.insert(stemOf(e.to) + suffix);
    }
    return {files.begin(), files.end()};
}

// Removes the temporaries that the journal's run or move left beside the files it wrote.
void removeOwnTemporaries(const MoveJournal& journal, std::vector<std::string>& log) {
    for (const std::string& path : RemoveLeftoverTemporariesOf(filesWritten(journal)))
        log.push_back("Removed " + path + ", left by a write that a crash cut short.");
}

} // namespace

bool MoveJobFiles(const std::string& destBase, const JobInputs& taken, std::vector<std::string>& log,
                  MoveJournalFile& journal, MoveFault* fault) {
    MoveJournal move;
    move.phase = "place";
    for (const auto& [ext, id] : {std::pair{".dat", taken.data}, std::pair{".txt", taken.param}})
        if (id)
            move.entries.push_back({taken.base + ext, destBase + ext, id, std::nullopt});
    if (move.entries.empty())
        return true;
    // Without a journal the move still goes ahead; an older journal must not describe it.
    if (!journal.write(move, log))
        journal.end();
    return carryOutMove(move, journal, log, false, fault);
}

bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  MoveJournalFile& journal) {
    return MoveJobFiles(destBase, TakeJobInputs(sourceBase), log, journal);
}

bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  const std::string& journal) {
    MoveJournalFile file(journal);
    return MoveJobFiles(destBase, TakeJobInputs(sourceBase), log, file);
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

JobMoveRecovery RecoverJobMove(const std::string& path, std::vector<std::string>& log) {
    std::string text;
    const text::WholeFileRead read = text::readWholeFile(path, text);
    if (read == text::WholeFileRead::cannotOpen && errno == ENOENT)
        return JobMoveRecovery::NoJournal;
    if (read != text::WholeFileRead::ok) {
        log.push_back("Cannot read " + path + ": " + std::strerror(errno ? errno : EIO));
        return JobMoveRecovery::NoJournal;
    }
    MoveJournalFile file(path);
    std::optional<MoveJournal> journal = ParseMoveJournal(text);
    if (!journal) {
        // A damaged journal may describe a job whose files are split between two folders: what
        // it names is told with where each file is, and it is kept for the operator.
        const std::string named = namedInDamaged(text);
        std::vector<std::string> asideLog;
        const std::string aside = setJournalAside(path, ".damaged", asideLog);
        log.push_back(path + " is not a move journal the daemon can read; nothing was moved back or removed." +
                      (named.empty() ? " It names no file." : " The files it names: " + named + ".") +
                      (aside.empty() ? "" : " It is kept as " + aside + "."));
        log.insert(log.end(), asideLog.begin(), asideLog.end());
        return JobMoveRecovery::Settled;
    }
    if (journal->entries.empty()) {
        // A whole journal that names no file says nothing of the job it was written for, whose
        // two files may be in two folders: it is told and kept, and nothing is moved.
        std::vector<std::string> asideLog;
        const std::string aside = setJournalAside(path, ".damaged", asideLog);
        log.push_back(path + " is a move journal (\"" + journal->phase + "\") that names no file; nothing was " +
                      "moved back or removed, and a job's two files may be in two folders." +
                      (aside.empty() ? "" : " It is kept as " + aside + "."));
        log.insert(log.end(), asideLog.begin(), asideLog.end());
        return JobMoveRecovery::Settled;
    }
    if (journal->identified)
        removeOwnTemporaries(*journal, log);
    if (journal->phase == "run") {
        reportInterruptedRun(*journal, log);
        file.end();
    } else if (!journal->identified) {
        recoverUnidentified(*journal, log);
        file.end();
    } else if (const MoveJournalEntry* lost = foldersThere(*journal) ? lostEntry(*journal) : nullptr) {
        giveUpLostMove(*journal, *lost, path, log);
    } else if (const std::string why = whyItWaits(*journal); !why.empty()) {
        // Nothing is moved or removed while part of the job cannot be seen: the journal stays.
        log.push_back("The interrupted move of " + journal->entries.front().from + " to " +
                      journal->entries.front().to + " waits: " + why + ". Its journal " + path +
                      " is kept, and the move is settled once it can be (a disk or share mounted "
                      "again); no job is taken meanwhile. If the files are gone for good, moving the "
                      "journal away ends the wait.");
        return JobMoveRecovery::Waiting;
    } else {
        noteOthersAtSources(*journal, log);
        recoverIdentified(*journal, file, log);
    }
    return JobMoveRecovery::Settled;
}
