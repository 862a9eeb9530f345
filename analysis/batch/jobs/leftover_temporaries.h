// Temporary files that saves cut short by a crash leave beside their targets (the
// replace-writer's "<name>.part<process>-<n>"): the daemon removes those of the files its own
// runs wrote when it starts, once the process that wrote them is gone. Output folders are
// often shared, so a temporary of any other file is left to its writer.
#pragma once

#include <string>
#include <vector>

// Removes from `folder` (not its sub-folders) the regular files whose names begin with
// `prefix` and are temporaries of a process that no longer runs. Returns their paths.
std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder, const std::string& prefix = "");

// Removes the temporaries of the files `targets` (paths) whose writing process no longer runs:
// regular files beside a target named after it (a name shortened to fit is matched by the part
// kept). Returns their paths.
std::vector<std::string> RemoveLeftoverTemporariesOf(const std::vector<std::string>& targets);
