// Submitting a search: the request is kept as "sendmascot.txt" in the working folder and put
// into the search server's inbox folder, each written beside its target and renamed into place
// so the server never picks up a half-written request. The inbox folder is a setting of the
// user, kept in the user's configuration folder.
#pragma once

#include "analysis/data/write_result.h"
#include "analysis/tools/search/mascot_search_file.h"

#include <string>

inline constexpr const char* kSearchRequestName = "sendmascot.txt";

// $XDG_CONFIG_HOME (or ~/.config)/vantorix-analysis/search-inbox; empty when neither is set.
std::string SearchInboxSettingPath();
// The stored inbox folder, empty when none was chosen.
std::string ReadSearchInbox(const std::string& settingPath);
WriteResult WriteSearchInbox(const std::string& settingPath, const std::string& folder);

// Writes the request into `localFolder` and into `inboxFolder`. An inbox that is not an existing
// folder is refused before anything is written.
WriteResult SubmitSearch(const std::string& localFolder, const std::string& inboxFolder,
                         const MascotSearch& search, const std::vector<SearchPeak>& peaks);
