/*
 * Keeps the folder locks that stop two daemons taking jobs from the same incoming folder or its
 * profile sub-folders. watch() holds the incoming folder first and refuses it when its parent is
 * held by another daemon. holdProfiles() then locks each named profile sub-folder that exists as a
 * real directory, and takesFrom() answers from the resulting state. Refusals are logged once per
 * folder through refused_ and refusedProfiles_, and shared file systems once through sharedSaid_.
 * release() drops the incoming lock together with every profile record.
 */
#include "analysis/batch/jobs/watched_folders.h"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string OtherDaemonText(int pid) {
    // A pid of 0 or below means the holder's process is not known.
    return pid > 0 ? "another daemon (process " + std::to_string(pid) + ")" : "another daemon";
}

namespace {

// A profile sub-folder is one only as a folder of its own, never through a link.
bool realFolder(const std::string& path) {
    struct stat st {};
    // lstat rather than stat, so a symbolic link to a directory is not taken as a profile folder.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

void WatchedFolders::noteShared(const std::string& folder) {
    const std::string kind = SharedFileSystemOf(folder);
    // An empty kind means the folder is not on a shared file system; insert's second is false when
    // the folder was already reported, so each folder is reported once.
    if (kind.empty() || !sharedSaid_.insert(folder).second)
        return;
    log_(folder + " lies on a " + kind + " file system: a daemon on another machine watching it would not be " +
         "stopped.");
}

void WatchedFolders::release() {
    lock_.release();
    // Clearing the map destroys every profile FolderLock, so the next holdProfiles starts from
    // nothing.
    profiles_.clear();
    unlockable_.clear();
    refusedProfiles_.clear();
    incoming_.clear();
}

// The incoming folder held is no longer the one at its name: every lock is let go, to be taken
// again on what is there now. True when nothing moved.
bool WatchedFolders::holdAgainIfMoved() {
    if (lock_.stillThere())
        return true;
    // Copied before release() so the message names the folder that was held.
    const std::string incoming = lock_.folder();
    log_("The incoming folder " + incoming + " is no longer the folder this daemon held (it was renamed or " +
         "removed, and another stands at its name): this daemon takes the lock again on the folder there now.");
    release();
    return false;
}

bool WatchedFolders::watch(const std::string& incoming, const FolderLock* own) {
    // The same folder still held is first checked for a move; a moved folder falls through and its
    // lock is taken anew.
    if (lock_.held() && lock_.folder() == incoming && holdAgainIfMoved())
        return true;
    // A different folder: everything held for the old one is let go before the new one is tried.
    if (incoming_ != incoming)
        release();
    // A folder inside another daemon's incoming folder may be one of its profile folders.
    const std::string parent = fs::path(incoming).parent_path().string();
    int holder = 0;
    // parent != incoming skips the root, whose parent_path is itself, and the daemon's own
    // settings folder is exempt. Otherwise a parent held by another daemon makes this folder one
    // of that daemon's profile folders.
    if (!parent.empty() && parent != incoming && !(own && own->isFolder(parent)) &&
        FolderHeldByAnother(parent, &holder)) {
        if (refused_ != incoming)
            log_("The incoming folder " + incoming + " lies in " + parent + ", watched by " +
                 OtherDaemonText(holder) + ": this daemon does not look for jobs there.");
        // refused_ remembers the folder so the same refusal is not logged at every look.
        refused_ = incoming;
        return false;
    }
    const FolderLockResult lock = lock_.take(incoming);
    if (lock.held) {
        if (refused_ == incoming)
            log_("The incoming folder " + incoming + " is free again: this daemon looks for jobs there.");
        // Clearing refused_ makes watching() true and lets a later refusal be logged again.
        refused_.clear();
        incoming_ = incoming;
        noteShared(incoming);
        return true;
    }
    lock_.release();
    if (lock.noLocking) {
        // A folder that keeps no locks (or is not there yet): the daemon watches as before.
        if (refused_ != incoming)
            log_("Cannot hold the incoming folder " + incoming + " (" + lock.why +
                 "): a second daemon watching it would not be stopped.");
        // With refused_ and incoming_ both naming the folder and no lock held, watching() is
        // false, yet takesFrom() still accepts the folder because incoming_ matches.
        refused_ = incoming;
        incoming_ = incoming;
        return true;
    }
    if (refused_ != incoming)
        log_(lock.other ? "The incoming folder " + incoming + " is watched by " + OtherDaemonText(lock.holder) +
                              ": this daemon does not look for jobs there."
                        : "Cannot lock the incoming folder " + incoming + " (" + lock.why +
                              "): this daemon does not look for jobs there.");
    refused_ = incoming;
    // An empty incoming_ makes takesFrom() refuse the folder and holdProfiles() do nothing.
    incoming_.clear();
    return false;
}

void WatchedFolders::holdProfiles(const std::vector<std::string>& profiles) {
    if (incoming_.empty())
        return;
    for (const std::string& profile : profiles) {
        if (profile.empty())
            continue;
        // Example: incoming /jobs/in and profile A give /jobs/in/A.
        const std::string folder = (fs::path(incoming_) / profile).string();
        // operator[] makes a null entry for a new folder; it stays null while the folder is
        // missing, unlockable or refused, and takesFrom() counts null as not held.
        auto& held = profiles_[folder];
        if (held && held->stillThere())
            continue;
        if (held) {
            log_("The profile folder " + folder + " is no longer the folder this daemon held: this daemon takes " +
                 "the lock again on the folder there now.");
            held.reset();
        }
        // Unlockability is judged again at each look, so a folder that later accepts locks is
        // locked.
        unlockable_.erase(folder);
        if (!realFolder(folder))
            continue; // no jobs there; held once it is made
        auto lock = std::make_unique<FolderLock>();
        const FolderLockResult r = lock->take(folder);
        if (r.held) {
            // erase returns 1 only for a folder that had been refused, so "free again" follows a
            // refusal only.
            if (refusedProfiles_.erase(folder))
                log_("The profile folder " + folder + " is free again: this daemon looks for jobs there.");
            held = std::move(lock);
            noteShared(folder);
        } else if (r.noLocking) {
            unlockable_.insert(folder);
        } else if (refusedProfiles_.insert(folder).second) {
            log_(r.other ? "The profile folder " + folder + " is watched by " + OtherDaemonText(r.holder) +
                               ": this daemon does not look for jobs there."
                         : "Cannot lock the profile folder " + folder + " (" + r.why +
                               "): this daemon does not look for jobs there.");
        }
    }
}

bool WatchedFolders::takesFrom(const std::string& folder) const {
    if (folder == incoming_)
        return true;
    const auto held = profiles_.find(folder);
    return (held != profiles_.end() && held->second && held->second->held()) || unlockable_.count(folder) > 0;
}
