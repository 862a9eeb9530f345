// One daemon a folder: a daemon holds a lock on its settings folder and on the incoming folder
// it watches for as long as it uses them, so that a second daemon (a second program, or one
// started with other settings on the same incoming folder) neither runs the same jobs nor
// settles the first one's journal. The lock is the kernel's lock on the folder itself: it
// ends with the process that held it, however that process ended, so a daemon that died
// leaves no stale lock behind and nothing is written into the folders.
#pragma once

#include <string>

struct FolderLockResult {
    bool held = false; // this daemon holds the folder
    int holder = 0;    // the process that holds it when another does (0 when not known)
    std::string why;   // why the folder could not be locked; empty when held
};

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Locks `folder` (letting go of the folder held before, unless it is the same one). When
    // another process holds it, `holder` names that process. A folder whose file system keeps
    // no locks is reported in `why` with held false and holder 0.
    FolderLockResult take(const std::string& folder);
    void release();
    const std::string& folder() const { return folder_; }
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string folder_;
};

// The process that holds the lock on `folder`, as the kernel lists it; 0 when none is listed.
int FolderLockHolder(const std::string& folder);
