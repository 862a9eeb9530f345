// Moving a job's two files into the processed or fail folder without ever overwriting or
// half-moving them, and settling at the next start what a crash cut short. Every file the
// move takes and every copy it places is written down with its identity in the daemon's
// journal, so that recovery removes or moves only those files, never one that came after or
// was there before.
#pragma once

#include "analysis/batch/jobs/job_files.h"
#include "analysis/batch/jobs/move_journal.h"
#include "analysis/batch/jobs/no_replace_moves.h"

#include <string>
#include <vector>

// Why a move did not happen: the system's error number and the log line that said so;
// `sourceUnreadable` when reading a job's own file failed (a fault of that file, not of the
// folders), `changed` when a file of the job was no longer the one it took.
struct MoveFault {
    int error = 0;
    std::string why;
    bool sourceUnreadable = false;
    bool changed = false;
};

// Moves the job's files as it took them (`taken`: its base with ".dat" and ".txt") to destBase
// + the same extension. A file the job did not have is skipped. No destination file is ever
// replaced: a destination that exists stops the move. The two files are settled as one: when
// one cannot be moved, or either is no longer the file the job took, any file already placed
// goes back and both stay in the incoming folder. Returns true when every file moved; `log`
// receives one line per file moved or per failure, and `fault` the cause of a failure. The
// journal is written before each phase (placing the files, removing the sources), and a copy
// placed across file systems is written down before it takes its name.
bool MoveJobFiles(const std::string& destBase, const JobInputs& taken, std::vector<std::string>& log,
                  MoveJournalFile& journal, MoveFault* fault = nullptr);
// The files at sourceBase as they are now.
bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  MoveJournalFile& journal);
bool MoveJobFiles(const std::string& destBase, const std::string& sourceBase, std::vector<std::string>& log,
                  const std::string& journal = "");

// Notes in the journal that a job runs: the files it took from inputBase, and the stems of its
// outputs and of its fail files, so that a run cut short is named at the next start.
void NoteJobRun(MoveJournalFile& journal, const std::string& inputBase, const std::string& outputBase,
                const std::string& failBase, std::vector<std::string>& log);

// How a recovery ended: there was no journal; what it described is settled and the journal
// removed; or it waits, the journal kept, for a folder it names to be there again.
enum class JobMoveRecovery { NoJournal, Settled, Waiting };

// Settles what the journal says was under way, and removes the journal. A move whose files are
// still the ones it took (at their source or in place) is completed (every output was written
// before a move began). The job's two files are settled as one: when either source is no
// longer the file the move took, or the move cannot be completed, both stay in or go back to
// the incoming folder and the log says the job runs again; only copies the move placed are
// removed. Only a regular file at a job's name is the job's file: a link, a FIFO or a folder
// there is never followed, opened or removed. Files are known across a remount
// (file_identity.h). While a folder the journal names is not there, nothing is moved or
// removed: the log says what is missing, the journal is kept and the recovery Waiting. Once
// every file was placed, a file of the job found neither at its source nor in place was
// removed meanwhile and the move can never be completed: the log says so once, with where each
// of the job's other files is, the journal is kept aside as "<journal>.cannot-complete" and
// the recovery is Settled. A journal that cannot be read is kept aside as "<journal>.damaged",
// and the log names the files it names and where each is. A journal of the earlier form (no
// identities) moves and removes nothing. A run cut short is named with the outputs it left.
// The temporaries of writes the journal's run or move cut short are removed, and only those.
JobMoveRecovery RecoverJobMove(const std::string& journal, std::vector<std::string>& log);
