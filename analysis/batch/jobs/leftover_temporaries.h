// Temporary files that saves cut short by a crash leave beside their targets (the
// replace-writer's "<name>.part<process>-<n>"): the daemon removes those in the folders it
// writes to when it starts, once the process that wrote them is gone.
#pragma once

#include <string>
#include <vector>

// Removes from `folder` (not its sub-folders) the regular files whose names begin with
// `prefix` and are temporaries of a process that no longer runs. Returns their paths.
std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder, const std::string& prefix = "");
