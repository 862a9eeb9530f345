// One daemon a folder: a daemon holds a lock on its settings folder and on each folder it takes
// jobs from for as long as it uses them, so that a second daemon (a second program, or one
// started with other settings on the same incoming folder) neither runs the same jobs nor
// settles the first one's journal. The lock is the kernel's lock on a lock file inside the
// folder (so that daemons reaching one folder through two mounts, or a share that passes
// locks, meet on it) and on the folder itself (as daemons before the lock file held it). It
// ends with the process that held it, however that process ended, so a daemon that died
// leaves no stale lock behind: the lock file stays, empty of meaning until it is locked.
#pragma once

#include <string>

// The lock file in each folder a daemon holds; it names the holder's process while held.
inline constexpr const char* kFolderLockFile = ".petro_daemon.lock";

struct FolderLockResult {
    bool held = false;      // this daemon holds the folder
    bool other = false;     // another process holds it, whether or not that process is found
    bool noLocking = false; // the folder cannot be locked (a file system that keeps no locks, or
                            // the folder cannot be opened): a second daemon would not be stopped
    int holder = 0;         // the process that holds it when another does (0 when not known)
    std::string why;        // why the folder could not be locked; empty when held
};

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Locks `folder` (letting go of the folder held before, unless it is the same one and still
    // at its name). When another process holds it, `other` is set and `holder` names that
    // process where it can be found.
    FolderLockResult take(const std::string& folder);
    void release();
    const std::string& folder() const { return folder_; }
    bool held() const { return dirFd_ >= 0; }
    // True while the folder at the name held is the folder locked, and its lock file the one
    // locked: false once it was renamed away or removed and another made at its name.
    bool stillThere() const;
    // The folder held is the folder at `path` now (the same inode on the same device).
    bool isFolder(const std::string& path) const;

private:
    int dirFd_ = -1, fileFd_ = -1;
    std::string folder_;
};

// The process that holds the lock on `folder` (its lock file, or the folder itself), as the
// kernel lists it; 0 when none is found.
int FolderLockHolder(const std::string& folder);
// Whether another process holds `folder` now, without taking it (a folder without a lock file
// is held by none). `holder` names that process where it can be found.
bool FolderHeldByAnother(const std::string& folder, int* holder = nullptr);
// The kind of file system `folder` lies on when a daemon on another machine may reach it too (a
// network file system or a FUSE one, whose locks need not reach other machines): "network" or
// "FUSE"; empty otherwise, or when it cannot be told.
std::string SharedFileSystemOf(const std::string& folder);
