/*
 * Stores the search server's inbox folder as a one-line setting file, and writes a search request
 * into both the working folder and that inbox. SearchInboxSettingPath gives the setting's
 * location. ReadSearchInbox and WriteSearchInbox read and replace the setting. SubmitSearch checks
 * the inbox, then writes the request file twice.
 */
#include "analysis/tools/search/search_submission.h"

#include "platform/text/paths.h"
#include "platform/text/replacing_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string SearchInboxSettingPath() {
    const std::filesystem::path folder = text::userSettingsFolder();
    // An empty settings folder gives an empty path, which WriteSearchInbox refuses.
    return folder.empty() ? std::string() : (folder / "search-inbox").string();
}

std::string ReadSearchInbox(const std::string& settingPath) {
    std::ifstream in(settingPath);
    std::string line;
    // A missing or unreadable setting file leaves `line` empty, which reads as no inbox chosen.
    std::getline(in, line);
    // Strips a trailing carriage return, so a file saved with Windows line endings still yields
    // the bare folder name.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

WriteResult WriteSearchInbox(const std::string& settingPath, const std::string& folder) {
    if (settingPath.empty())
        return writeFailure("Search Submission",
                            "There is no configuration folder to keep the inbox folder in.");
    std::error_code ec;
    // The error code is discarded; only the write chain below decides the result.
    std::filesystem::create_directories(std::filesystem::path(settingPath).parent_path(), ec);
    text::ReplacingFile file(settingPath);
    // Short-circuits at the first failing step, so commit runs only after a successful write.
    if (!file.ok() || !file.write(folder + "\n") || !file.commit())
        return outputError(settingPath);
    return {};
}

WriteResult SubmitSearch(const std::string& localFolder, const std::string& inboxFolder,
                         const MascotSearch& search, const std::vector<SearchPeak>& peaks) {
    std::error_code ec;
    // Checked before any writing, so a bad inbox leaves the working folder untouched as well.
    if (inboxFolder.empty() || !std::filesystem::is_directory(inboxFolder, ec))
        return writeFailure("Search Submission", "The search server's inbox folder \"" + inboxFolder +
                                                     "\" is not an existing folder.");
    // The local copy goes first; if it fails, nothing reaches the inbox.
    if (WriteResult r = WriteMascotSearchFile(text::joinPath(localFolder, kSearchRequestName), search, peaks);
        !r.ok())
        return r;
    return WriteMascotSearchFile(text::joinPath(inboxFolder, kSearchRequestName), search, peaks);
}
