// Moving a job's two files into the processed or fail folder without ever overwriting or
// half-moving them, and settling at the next start what a crash cut short. Every file the
// move takes and every copy it places is written down with its identity in the daemon's
// journal, so that recovery removes or moves only those files, never one that came after or
// was there before.
#pragma once

#include "analysis/batch/jobs/move_journal.h"

#include <string>
#include <vector>

// Why a move did not happen: the system's error number and the log line that said so.
struct MoveFault {
    int error = 0;
    std::string why;
};

// Moves sourceBase + ".dat" and ".txt" to destBase + the same extension. A missing source is
// skipped. No destination file is ever replaced: a destination that exists stops the move.
// When one file cannot be moved, any file already placed goes, so the job's files stay
// together where they were. Returns true when every present file moved; `log` receives one
// line per file moved or per failure, and `fault` the cause of a failure. The journal is
// written before each phase (placing the files, removing the sources), and a copy placed
// across file systems is written down before it takes its name.
bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  MoveJournalFile& journal, MoveFault* fault = nullptr);
bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  const std::string& journal = "");

// Notes in the journal that a job runs: the files it took from inputBase, and the stems of its
// outputs and of its fail files, so that a run cut short is named at the next start.
void NoteJobRun(MoveJournalFile& journal, const std::string& inputBase, const std::string& outputBase,
                const std::string& failBase, std::vector<std::string>& log);

// Settles what the journal says was under way, and removes the journal. A move whose sources
// are still the files it took is completed (every output was written before a move began);
// one that cannot be completed is undone, removing only copies it placed whose source is still
// there. A source that is no longer the file the move took stays, as a new job. A journal of
// the earlier form (no identities) removes only a second name of the same file. A run cut
// short is named with the outputs it left. False when there was no journal.
bool RecoverJobMove(const std::string& journal, std::vector<std::string>& log);

// Moves one file without replacing anything at `to` (a link then an unlink on one file
// system; an exclusive copy then a removal across file systems). False with `why`.
bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why);
