// What a daemon leaves in a folder it watched: its lock file, which stays while it runs.
#pragma once

#include <filesystem>

namespace testsupport {

// Nothing but the daemon's lock file is left in `folder`.
bool OnlyTheDaemonsLockFileIn(const std::filesystem::path& folder);

} // namespace testsupport
