/*
 * Lists folders breadth first and the matching files folder by folder. The two calls are used in
 * sequence: CollectFolders gives the order and CollectFiles keeps it. Folders or entries that
 * cannot be read are passed over without error.
 */
#include "analysis/data/data_file_search.h"

#include "platform/text/wildcard.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

std::vector<std::string> CollectFolders(const std::string& folder) {
    std::vector<std::string> folders{folder};
    // The list grows while it is walked, so an index is used instead of iterators, which insert
    // would invalidate. For example, root A with sub-folders C and B, where B holds D, gives A, B,
    // C, D.
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::vector<std::string> subs;
        std::error_code ec;
        // An error while iterating ends that folder's listing early; only the entries found so far
        // are kept.
        for (fs::directory_iterator it(folders[i], ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code sec;
            // Linked folders are skipped, so a link back to an ancestor cannot make the walk
            // endless.
            if (it->is_directory(sec) && !it->is_symlink(sec))
                subs.push_back(it->path().string());
        }
        // Sorting applies within one folder's children only, which keeps the breadth-first level
        // order.
        std::sort(subs.begin(), subs.end());
        folders.insert(folders.end(), subs.begin(), subs.end());
    }
    return folders;
}

std::vector<std::string> CollectFiles(const std::vector<std::string>& folders, const std::string& pattern) {
    std::vector<std::string> files;
    for (const auto& folder : folders) {
        std::vector<std::string> here;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code sec;
            // Only the file name is matched against the pattern, not the folder part of the path.
            if (it->is_regular_file(sec) && text::matchesPattern(it->path().filename().string(), pattern))
                here.push_back(it->path().string());
        }
        std::sort(here.begin(), here.end());
        files.insert(files.end(), here.begin(), here.end());
    }
    return files;
}
