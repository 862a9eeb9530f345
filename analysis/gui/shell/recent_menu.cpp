/*
 * Keeps the File menu's recent-file items in step with a RecentFiles list. Parallel globals record
 * each created item's path, kind and menu id, and RecentMenuItemCount entries are in use.
 * ShowRecentFiles rebuilds them, and the two lookups map a menu id back to its file.
 */
#include "analysis/gui/shell/recent_menu.h"

#include "analysis/gui/shell/main_window.h"
#include "analysis/gui/shell/open_commands.h"
#include "analysis/gui/shell/startup.h"
#include "analysis/panels/vuvarazi/parentmenu.h"
#include "platform/ui/menus.h"

std::array<std::string, kRecentFileCount> RecentFilePaths;
std::array<std::string, kRecentFileCount> RecentFileKinds;
std::array<int, kRecentFileCount> RecentMenuItemIds{};
int RecentMenuItemCount = 0;
int RecentSeparatorId = 0;

void ShowRecentFiles(const RecentFiles& list) {
    const int bar = ParentMenuBarHandle;
    // The old items and separator are removed and the tables cleared even when the bar handle is
    // invalid, so no stale ids remain.
    for (int i = 0; i < RecentMenuItemCount; ++i)
        ui::discardMenuItem(bar, RecentMenuItemIds[i]);
    if (RecentSeparatorId != 0)
        ui::discardMenuItem(bar, RecentSeparatorId);
    RecentMenuItemIds.fill(0);
    RecentFilePaths.fill({});
    RecentFileKinds.fill({});
    RecentMenuItemCount = 0;
    RecentSeparatorId = 0;
    if (bar <= 0)
        return;
    for (const RecentEntry& e : RecentMenuEntries(list)) {
        // Each item goes in before Exit and calls openFileList. An item that fails to be created
        // is skipped, which keeps the tables packed from index 0.
        const int id = ui::newMenuItem(bar, PARENTMENU_FILE, "__" + std::to_string(e.number) + " " + e.label,
                                       PARENTMENU_FILE_EXIT, &openFileList, nullptr);
        if (id <= 0)
            continue;
        RecentFilePaths[RecentMenuItemCount] = e.path;
        RecentFileKinds[RecentMenuItemCount] = e.kind;
        RecentMenuItemIds[RecentMenuItemCount] = id;
        ++RecentMenuItemCount;
    }
    if (RecentMenuItemCount > 0)
        RecentSeparatorId = ui::newMenuItem(bar, PARENTMENU_FILE, "", PARENTMENU_FILE_EXIT, nullptr, nullptr);
}

void RememberOpenedFile(const std::string& path, const std::string& kind) {
    ShowRecentFiles(updateFileList(ProjectDirPath, path, kind));
}

std::string RecentPathOfItem(int itemId) {
    for (int i = 0; i < RecentMenuItemCount; ++i)
        if (RecentMenuItemIds[i] == itemId)
            return RecentFilePaths[i];
    return {};
}

std::string RecentKindOfItem(int itemId) {
    for (int i = 0; i < RecentMenuItemCount; ++i)
        if (RecentMenuItemIds[i] == itemId)
            return RecentFileKinds[i];
    // An unknown id falls back to the Quarn kind, while RecentPathOfItem returns an empty path for
    // it.
    return kRecentQuarn;
}
