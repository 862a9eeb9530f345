// The recent-file entries of the File menu: numbered items between the Preference separator
// and Exit that mirror "quarn.ini".
#pragma once

#include "analysis/workbench/settings/recent_files.h"

#include <array>
#include <string>

extern std::array<std::string, kRecentFileCount> RecentFilePaths; // path behind each item
extern std::array<std::string, kRecentFileCount> RecentFileKinds; // its kind (recent_files.h)
extern std::array<int, kRecentFileCount> RecentMenuItemIds;
extern int RecentMenuItemCount;
extern int RecentSeparatorId; // 0 when none

// Replaces the recent items of the main menu bar by the list's entries (and a separator after
// them when there is at least one).
void ShowRecentFiles(const RecentFiles& list);
// Records a successful open of a file of `kind` in "quarn.ini" and the File menu.
void RememberOpenedFile(const std::string& path, const std::string& kind);
// The path behind a recent item, or "" when the id names none.
std::string RecentPathOfItem(int itemId);
// The kind of file behind a recent item (a Quarn data file when the id names none).
std::string RecentKindOfItem(int itemId);
