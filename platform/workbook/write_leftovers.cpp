#include "platform/workbook/write_leftovers.h"

#include "platform/text/replacing_file.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace workbook {

namespace {

constexpr std::string_view kNumbersCopy = ".numbers";
constexpr std::string_view kNumberNotes = ".notes";

bool processRuns(int pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// The writer of a leftover of the output named `target`: the temporary name of a write of it,
// or that name followed by ".numbers" or ".notes"; -1 for any other name.
int writerOf(std::string name, const std::string& target) {
    if (name.ends_with(kNumbersCopy))
        name.resize(name.size() - kNumbersCopy.size());
    else if (name.ends_with(kNumberNotes))
        name.resize(name.size() - kNumberNotes.size());
    const std::size_t part = name.rfind(".part");
    if (part == std::string::npos)
        return -1;
    // A name near the longest a file may have was shortened to make room for the tail.
    constexpr std::size_t kNameMax = 255;
    const std::string_view kept = std::string_view(name).substr(0, part);
    if (kept != target && !(name.size() == kNameMax && std::string_view(target).starts_with(kept)))
        return -1;
    const auto writer = text::temporaryWriterOf(name);
    return writer ? *writer : -1;
}

bool ownedByUs(const struct stat& st) {
    return st.st_uid == ::geteuid();
}

// A scratch folder's files (the library's, most of them removed as soon as opened), then the
// folder; nothing when anything in it is not a file of ours.
bool removeScratchFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ownedByUs(st))
            return false;
        files.push_back(path);
    }
    if (ec)
        return false;
    for (const std::string& f : files)
        ::unlink(f.c_str());
    return ::rmdir(folder.c_str()) == 0;
}

} // namespace

std::vector<std::string> RemoveLeftoverWrites(const std::string& destination) {
    const std::filesystem::path dest(destination);
    const std::string target = dest.filename().string();
    std::filesystem::path folder = dest.parent_path();
    if (folder.empty())
        folder = ".";
    std::vector<std::string> removed;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int writer = writerOf(it->path().filename().string(), target);
        if (writer <= 0 || processRuns(writer))
            continue;
        const std::string path = it->path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !ownedByUs(st))
            continue;
        if ((S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ||
            (S_ISDIR(st.st_mode) && removeScratchFolder(path)))
            removed.push_back(path);
    }
    if (!removed.empty())
        text::syncFolderOf(removed.front());
    return removed;
}

} // namespace workbook
