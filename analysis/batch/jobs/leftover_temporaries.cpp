/*
 * Finds and removes replace-writer temporaries whose writing process has ended. Both functions get
 * the writer's process number from a name through text::temporaryWriterOf and skip any name whose
 * process still runs. They remove only regular files and sync the folder after removing. One
 * filters by a name prefix in a single folder; the other groups target paths by folder and keeps
 * only temporaries named after one of the targets.
 */
#include "analysis/batch/jobs/leftover_temporaries.h"

#include "platform/text/replacing_file.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool processRuns(int pid) {
    // A process counts as running when it is this one, when signal 0 reaches it, or when it exists
    // but may not be signalled (EPERM); any other failure, such as ESRCH, means it is gone.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// A regular file itself, not a link or a folder.
bool regularFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// `name` is a temporary written for the file named `target`: the target's name then the
// temporary's tail, or (cut to the longest file name) as much of the target's name as fits.
bool temporaryOf(const std::string& name, const std::string& target) {
    // rfind takes the last ".part", so a target whose own name holds ".part" still matches on
    // everything before the tail.
    const std::size_t part = name.rfind(".part");
    if (part == std::string::npos)
        return false;
    constexpr std::size_t kNameMax = 255;
    const std::string_view kept = std::string_view(name).substr(0, part);
    // A temporary name of exactly 255 bytes is taken as cut; then the part kept need only begin
    // the target's name.
    return kept == target || (name.size() == kNameMax && std::string_view(target).starts_with(kept));
}

} // namespace

std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> removed;
    std::error_code ec;
    // Iteration stops at the first error; entries already handled stay removed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const auto writer = text::temporaryWriterOf(name);
        if (!writer || processRuns(*writer))
            continue;
        const std::string path = it->path().string();
        // lstat is used so that a link or folder with a temporary's name is never followed or
        // removed.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    // One sync is enough, because every removed path lies in this one folder.
    if (!removed.empty())
        text::syncFolderOf(removed.front());
    return removed;
}

std::vector<std::string> RemoveLeftoverTemporariesOf(const std::vector<std::string>& targets) {
    std::map<std::string, std::set<std::string>> byFolder;
    for (const std::string& t : targets) {
        const fs::path p(t);
        byFolder[p.parent_path().string()].insert(p.filename().string());
    }
    std::vector<std::string> removed;
    for (const auto& [folder, names] : byFolder) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const auto writer = text::temporaryWriterOf(name);
            if (!writer || processRuns(*writer))
                continue;
            bool ours = false;
            for (const std::string& target : names)
                ours = ours || temporaryOf(name, target);
            const std::string path = it->path().string();
            if (ours && regularFile(path) && ::unlink(path.c_str()) == 0) {
                removed.push_back(path);
            }
        }
        // removed gathers paths across folders, so only its last entry tells whether this folder
        // had a removal.
        if (!removed.empty() && fs::path(removed.back()).parent_path() == fs::path(folder))
            text::syncFolderOf(removed.back());
    }
    return removed;
}
