// The daemon's journal of the job under way, so that what a crash cut short can be settled at
// the next start: "run" while a job runs (the files it took and where its outputs go),
// "place" while its files are put into the processed or fail folder, "remove" while the
// sources are removed once every file is in place.
//
// The text: the phase and " 2" on the first line, then four fields a file, each ended by a
// NUL: the source, the destination, the identity of the file the move took from the source
// and the identity of the copy it placed ("device inode size modified", or "-" when none is
// known). A journal of the earlier form has the phase alone on its first line and two fields
// a file (no identities).
#pragma once

#include "analysis/batch/jobs/file_identity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MoveJournalEntry {
    std::string from, to;
    std::optional<FileIdentity> source, placed;
    bool operator==(const MoveJournalEntry&) const = default;
};

struct MoveJournal {
    std::string phase;      // "run", "place" or "remove"
    bool identified = true; // false for a journal of the earlier form
    std::vector<MoveJournalEntry> entries;
    bool operator==(const MoveJournal&) const = default;
};

std::string MoveJournalText(const MoveJournal& journal);
// The journal in `text`; nothing when it is not a whole journal of either form (an unknown
// phase, an empty path, a bad identity, a file's fields cut short).
std::optional<MoveJournal> ParseMoveJournal(std::string_view text);

// The journal's file. Writing it never holds up the work it describes: when it cannot be
// written, the first failure since the last write that worked says so in the log, and the
// caller goes ahead without it.
class MoveJournalFile {
public:
    explicit MoveJournalFile(std::string path = "") : path_(std::move(path)) {}
    // Another settings folder: the next failure is told again.
    void setPath(const std::string& path);
    const std::string& path() const { return path_; }
    // Writes and syncs the journal in place of the one before. True without a path.
    bool write(const MoveJournal& journal, std::vector<std::string>& log);
    // Removes the journal: the work it describes is over.
    void end();

private:
    std::string path_;
    bool told_ = false;
};
