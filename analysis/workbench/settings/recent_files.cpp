#include "analysis/workbench/settings/recent_files.h"

#include "analysis/workbench/settings/setting_lines.h"
#include "platform/text/file_output.h"
#include "platform/text/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Splits "KEY=value"; false without "=".
bool splitSetting(const std::string& line, std::string& key, std::string& value) {
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

bool nextLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Replaces the list file as a whole, so a failed write keeps the list that was there.
bool writeList(const std::string& file, const RecentFiles& list) {
    std::ostringstream text;
    WriteRecentFiles(text, list);
    std::string error;
    return text::writeTextFile(file, text.str(), error) == 0;
}

} // namespace

RecentFiles ReadRecentFiles(std::istream& in) {
    RecentFiles list;
    std::string line, key, value;
    // A block whose NUMFILE is 0 lists nothing: reading goes on to the next NUMFILE line.
    while (nextLine(in, line)) {
        if (!splitSetting(line, key, value) || key != "NUMFILE")
            continue;
        const int count = std::clamp(SettingInt(value), 0, kRecentFileCount);
        if (count == 0)
            continue;
        list.count = count;
        for (int k = 0; k < kRecentFileCount; ++k) {
            if (!nextLine(in, line))
                break;
            if (splitSetting(line, key, value) && key == "FILE" + std::to_string(k + 1))
                list.paths[k] = value;
        }
        // The kinds, up to the next list block.
        while (nextLine(in, line) && splitSetting(line, key, value) && key != "NUMFILE") {
            for (int k = 0; k < kRecentFileCount; ++k)
                if (key == "KIND" + std::to_string(k + 1))
                    list.kinds[k] = value;
        }
        break;
    }
    return list;
}

void WriteRecentFiles(std::ostream& out, const RecentFiles& list) {
    out << "NUMFILE=" << std::min(list.count, kRecentFileCount) << '\n';
    for (int k = 0; k < kRecentFileCount; ++k)
        out << "FILE" << k + 1 << '=' << list.paths[k] << '\n';
    for (int k = 0; k < kRecentFileCount; ++k)
        if (!list.paths[k].empty() && !list.kinds[k].empty())
            out << "KIND" << k + 1 << '=' << list.kinds[k] << '\n';
}

std::string RecentKindOfFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return kRecentBruker;
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&lower](const std::string& tail) {
        return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (endsWith(".pks") || endsWith(".pks.z"))
        return kRecentPeakList;
    if (endsWith(".txt"))
        return kRecentStandingTof;
    if (endsWith(".raw"))
        return kRecentXcalibur;
    return kRecentQuarn;
}

std::vector<RecentEntry> RecentMenuEntries(const RecentFiles& list) {
    std::vector<RecentEntry> entries;
    for (int k = 0; k < std::min(list.count, kRecentFileCount); ++k)
        if (!list.paths[k].empty())
            entries.push_back({k + 1, list.paths[k], RecentFileLabel(list.paths[k]),
                               list.kinds[k].empty() ? RecentKindOfFile(list.paths[k]) : list.kinds[k]});
    return entries;
}

std::string RecentFileLabel(const std::string& path) {
    // root + directory + name; the directory has two levels or more when it holds at least two
    // separators after its first character.
    const auto lastSep = path.rfind('/');
    if (lastSep == std::string::npos)
        return path;
    const std::string dir = path.substr(0, lastSep + 1); // with its trailing separator
    const std::string name = path.substr(lastSep + 1);
    const bool deep = std::count(dir.begin() + 1, dir.end(), '/') >= 2;
    if (!deep)
        return path;
    if (name.size() >= 31)
        return "/.../" + name;
    if (path.size() < 31)
        return path;
    // The last two levels: from the second separator before the trailing one. A directory of
    // exactly two levels has none there (a relative path has no leading separator, an absolute
    // one has it at 0): the whole directory is shown.
    const auto first = dir.rfind('/', lastSep - 1); // at 1 or later: the directory is deep
    const auto second = dir.rfind('/', first - 1);
    const std::string levels = second == std::string::npos ? dir : dir.substr(second);
    return levels.front() == '/' ? "/..." + levels + name : "/.../" + levels + name;
}

void PutOnTop(RecentFiles& list, const std::string& path, const std::string& kind) {
    auto& p = list.paths;
    auto& k = list.kinds;
    const auto found = std::find(p.begin(), p.end(), path);
    if (found != p.end()) {
        const auto at = found - p.begin();
        std::rotate(p.begin(), found, found + 1);
        std::rotate(k.begin(), k.begin() + at, k.begin() + at + 1);
    } else {
        std::rotate(p.begin(), p.end() - 1, p.end());
        std::rotate(k.begin(), k.end() - 1, k.end());
        p[0] = path;
        list.count = std::min(list.count + 1, kRecentFileCount);
    }
    k[0] = kind;
}

std::string RecentListPath(const std::string& programFolder) {
    return text::joinPath(programFolder, kRecentListFile);
}

RecentFiles FileList(const std::string& programFolder) {
    const std::string file = RecentListPath(programFolder);
    std::ifstream in(file);
    if (in)
        return ReadRecentFiles(in);
    // Only a missing list is created: one that is there but cannot be read stays for the user.
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
        writeList(file, RecentFiles{});
    return RecentFiles{};
}

RecentFiles updateFileList(const std::string& programFolder, const std::string& path, const std::string& kind) {
    const std::string file = RecentListPath(programFolder);
    std::ifstream in(file);
    if (!in)
        return RecentFiles{};
    RecentFiles list = ReadRecentFiles(in);
    in.close();
    PutOnTop(list, path, kind);
    return writeList(file, list) ? list : RecentFiles{};
}
