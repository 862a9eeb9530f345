// Moving one file without ever replacing a file at its new name, and without giving it a
// second name where the file system can help it: a file with two names is changed under both
// by a copy written over either in place.
#pragma once

#include "analysis/batch/jobs/file_identity.h"

#include <optional>
#include <string>

// How giving a file a new name on one file system went.
enum class NameResult { Moved, Linked, OtherFileSystem, Failed };

// Gives the file `from` the name `to` on one file system, never replacing a file there: a
// rename that refuses to replace, so the file never has two names; only where the file system
// cannot rename so, a hard link (`from` then keeps its name until the caller removes it).
// OtherFileSystem when the two names lie on different file systems or this one can do neither;
// Failed, with `why` and the error number in `error`, when the name is taken or the rename
// fails otherwise.
NameResult nameOnOneFileSystem(const std::string& from, const std::string& to, std::string& why, int& error);

// How a copy went: made, failed, or the file at `from` is not (or stopped being) `expected`.
enum class CopyResult { Made, Failed, NotTheFile };

// Copies `from` (never through a link) to a new file `to` (never an existing one) with its
// mode, and syncs it. Failed with `why` and the error number in `error` (`sourceUnreadable`
// when a read of `from` failed: `why` then names the file); NotTheFile, with nothing left at
// `to`, when `expected` is given and the file copied is not that file, or changed meanwhile.
CopyResult copyExclusive(const std::string& from, const std::string& to, std::string& why, int& error,
                         bool* sourceUnreadable = nullptr, const std::optional<FileIdentity>& expected = {});

// Moves one file without replacing anything at `to`: on one file system a rename that refuses
// to replace (a link then an unlink where the file system cannot rename so), across file
// systems an exclusive copy then a removal. False with `why`.
bool MoveFileNoReplace(const std::string& from, const std::string& to, std::string& why);
