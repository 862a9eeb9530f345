/*
 * Wraps the platform's single and multiple file dialogs. Each clears its outputs first, drops
 * empty answers and refuses paths over kMaxDialogPathLength with one popup that lists them.
 */
#include "analysis/gui/shell/file_dialogs.h"

#include "platform/runtime/popups.h"

namespace {

void reportTooLong(const std::vector<std::string>& paths) {
    std::string text =
        "The path is longer than " + std::to_string(kMaxDialogPathLength) + " characters and cannot be used:";
    for (const auto& p : paths)
        text += "\n" + p;
    ui::messagePopup("File Selection", text);
}

} // namespace

int FileSelectPopupinThread(std::string& path, const std::string& title, const std::string& defaultFileSpec,
                            const std::string& fileTypeList, int buttonLabel) {
    const ui::FileRequest request{title, "", defaultFileSpec, fileTypeList, buttonLabel};
    std::string chosen;
    const int status = ui::fileSelectPopup(request, chosen);
    path.clear();
    // A cancelled dialog, or one that returned an empty path, leaves path empty and reports
    // cancelled.
    if (status == ui::FILE_CANCELLED || chosen.empty())
        return ui::FILE_CANCELLED;
    // With the limit of 259, a 260-character path is refused and path stays empty, so the caller
    // sees the same result as a cancel.
    if (chosen.size() > kMaxDialogPathLength) {
        reportTooLong({chosen});
        return ui::FILE_CANCELLED;
    }
    path = chosen;
    return status;
}

int MultiFileSelectPopupinThread(const std::string& defaultFileSpec, const std::string& fileTypeList,
                                 const std::string& title, int& count, std::vector<std::string>& paths) {
    const ui::FileRequest request{title, "", defaultFileSpec, fileTypeList, ui::BUTTON_OK};
    count = 0;
    paths.clear();
    std::vector<std::string> tooLong;
    // Overlong paths are gathered so that one popup names them all; empty entries are skipped
    // without a message.
    for (auto& p : ui::multiFileSelectPopup(request)) {
        if (p.empty())
            continue;
        if (p.size() > kMaxDialogPathLength)
            tooLong.push_back(std::move(p));
        else
            paths.push_back(std::move(p));
    }
    if (!tooLong.empty())
        reportTooLong(tooLong);
    // Returns -1 when nothing usable is left, also when every chosen path was too long.
    if (paths.empty())
        return -1;
    count = static_cast<int>(paths.size());
    return 1;
}
