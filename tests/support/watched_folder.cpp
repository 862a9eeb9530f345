#include "support/watched_folder.h"

#include "analysis/batch/jobs/daemon_lock.h"

namespace testsupport {

// True when every entry is named kFolderLockFile, and also for an empty folder; subfolders count
// as entries.
bool OnlyTheDaemonsLockFileIn(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != kFolderLockFile)
            return false;
    return true;
}

} // namespace testsupport
