// The folders a daemon takes jobs from, held against a second daemon: the incoming folder and
// each of its profile sub-folders that is there. A daemon whose incoming folder is another
// daemon's, or lies in another daemon's (a profile sub-folder of it), takes no job there; a
// profile sub-folder held by another daemon is left to it. At each look the folders held are
// checked to be still the ones at their names: a folder renamed away and made anew under a
// running daemon is held again (or left, when another daemon holds the new one).
#pragma once

#include "analysis/batch/jobs/daemon_lock.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class WatchedFolders {
public:
    using Log = std::function<void(const std::string&)>;
    explicit WatchedFolders(Log log) : log_(std::move(log)) {}

    // Holds `incoming`, letting go of the folders held before when it is another folder. False
    // (said once a folder) when another daemon holds it or the folder it lies in; no job is taken
    // there meanwhile. `own`: the daemon's own settings-folder lock (a folder it holds itself).
    bool watch(const std::string& incoming, const FolderLock* own);
    // Holds the profile sub-folders of the incoming folder watched that are there now.
    void holdProfiles(const std::vector<std::string>& profiles);
    // True when jobs may be taken from `folder`: the incoming folder or a profile sub-folder this
    // daemon holds (or that cannot be locked at all).
    bool takesFrom(const std::string& folder) const;
    void release();
    bool watching() const { return lock_.held() || (!incoming_.empty() && refused_.empty()); }

private:
    Log log_;
    FolderLock lock_;
    std::string incoming_;  // the incoming folder watched (held, or on a file system without locks)
    std::string refused_;   // the incoming folder last refused, said once
    std::map<std::string, std::unique_ptr<FolderLock>> profiles_; // profile sub-folders held
    std::set<std::string> unlockable_;                            // ... or that cannot be locked
    std::set<std::string> refusedProfiles_;                       // ... or held by another daemon
    std::set<std::string> sharedSaid_;

    bool holdAgainIfMoved();
    void noteShared(const std::string& folder);
};

// "another daemon (process N)", or "another daemon" when its process is not known.
std::string OtherDaemonText(int pid);
