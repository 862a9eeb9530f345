/*
 * Lists and orders the data files of an HDX folder tree. sortedEntries gives the sorted subfolders
 * or regular files of one folder and quietly stops on a read error. BuildFileList walks it exactly
 * two folder levels deep, filtering names by pattern and optionally by scan number. SortFileList
 * then orders the paths with HdxCompare, comparing the last four characters of the time-point
 * folder, then of the replicate folder, then of the whole path.
 */
#include "analysis/batch/hdx_file_tree.h"

#include "platform/text/wildcard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> sortedEntries(const fs::path& dir, bool wantDirectories) {
    std::vector<fs::path> out;
    std::error_code ec;
    // An error ends the loop quietly: a folder that cannot be opened gives an empty list, and a
    // later error keeps the entries gathered so far.
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // An entry whose type cannot be read tests false here and so is left out.
        const bool isDir = it->is_directory(typeEc);
        const bool isFile = it->is_regular_file(typeEc);
        if (wantDirectories ? isDir : isFile)
            out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The last four characters of a text (all of it when shorter).
std::string_view lastFour(std::string_view s) {
    return s.size() > 4 ? s.substr(s.size() - 4) : s;
}

// The path without its last `n` components ("/t/A/r1/x.Z", 2 -> "/t/A").
std::string_view withoutLast(std::string_view path, int n) {
    for (int i = 0; i < n; ++i) {
        const auto slash = path.find_last_of('/');
        // With no slash left the result is empty: "x.Z" with n 1 gives "".
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }
    return path;
}

int compareText(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

std::vector<std::string> enumerateSubDir(const std::string& dir, bool withPath) {
    std::vector<std::string> out;
    for (const auto& p : sortedEntries(dir, true))
        out.push_back(withPath ? p.string() : p.filename().string());
    return out;
}

int getNumDir(const std::string& dir) {
    return static_cast<int>(sortedEntries(dir, true).size());
}

bool ScanNumberInName(std::string_view name, int& scan) {
    // Every start position is tried, so "scanA_scan7" skips the first "scan", which has no digits
    // after it, and gives 7; "run_Scan12.Z" gives 12.
    for (std::size_t i = 0; i + 4 <= name.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < 4 && match; ++k)
            match = std::tolower(static_cast<unsigned char>(name[i + k])) == "scan"[k];
        if (!match)
            continue;
        std::size_t j = i + 4;
        long value = 0;
        std::size_t digits = 0;
        // At most nine digits are read so the value fits in an int: "scan1234567890" gives
        // 123456789.
        while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j])) && digits < 9) {
            value = value * 10 + (name[j] - '0');
            ++j;
            ++digits;
        }
        if (digits > 0) {
            scan = static_cast<int>(value);
            return true;
        }
    }
    return false;
}

HdxFileList BuildFileList(const std::string& top, const HdxFileFilter& filter) {
    HdxFileList list;
    for (const auto& level1 : sortedEntries(top, true))
        for (const auto& level2 : sortedEntries(level1, true))
            for (const auto& file : sortedEntries(level2, false)) {
                const std::string name = file.filename().string();
                if (!text::matchesPattern(name, filter.pattern))
                    continue;
                if (filter.selected) {
                    int scan = 0;
                    if (!ScanNumberInName(name, scan)) {
                        // Such files go only to withoutScan, never to files.
                        list.withoutScan.push_back(file.string());
                        continue;
                    }
                    // Both bounds are included; first above last keeps nothing.
                    if (scan < filter.first || scan > filter.last)
                        continue;
                }
                list.files.push_back(file.string());
            }
    return list;
}

int HdxCompare(const std::string& a, const std::string& b) {
    // For "/t/A/r1/x.Z" the three keys are "/t/A", "A/r1" and "/x.Z", compared in that order.
    if (int c = compareText(lastFour(withoutLast(a, 2)), lastFour(withoutLast(b, 2))))
        return c;
    if (int c = compareText(lastFour(withoutLast(a, 1)), lastFour(withoutLast(b, 1))))
        return c;
    return compareText(lastFour(a), lastFour(b));
}

void SortFileList(std::vector<std::string>& files) {
    // stable_sort keeps the folder order of entries whose three keys are equal.
    std::stable_sort(files.begin(), files.end(),
                     [](const std::string& a, const std::string& b) { return HdxCompare(a, b) < 0; });
}
