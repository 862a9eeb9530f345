#include "analysis/batch/jobs/leftover_temporaries.h"

#include "platform/text/replacing_file.h"

#include <cerrno>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool processRuns(int pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::vector<std::string> RemoveLeftoverTemporaries(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const auto writer = text::temporaryWriterOf(name);
        if (!writer || processRuns(*writer))
            continue;
        const std::string path = it->path().string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    if (!removed.empty())
        text::syncFolderOf(removed.front());
    return removed;
}
