// The data files of a hydrogen/deuterium-exchange study: a top folder whose subfolders (time
// points) each hold subfolders (replicates) with the data files. Files are taken exactly two
// folder levels below the top, optionally only those whose name carries a scan number within a
// range, and sorted by the last four characters of the time-point folder, then of the
// replicate folder, then of the file path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names (or, with `withPath`, the full paths) of a folder's subfolders, sorted by name;
// empty for a folder that cannot be read.
std::vector<std::string> enumerateSubDir(const std::string& dir, bool withPath);

// The number of subfolders of a folder (the "NUMDIRS" of the panel); 0 when it cannot be read.
int getNumDir(const std::string& dir);

// The scan number of a file name: the integer right after "scan" (any letter case), the first
// "scan" that a number follows. False when the name carries none.
bool ScanNumberInName(std::string_view name, int& scan);

struct HdxFileFilter {
    std::string pattern;   // file-name pattern such as "*.Z" (letter case ignored)
    bool selected = false; // keep only scan numbers within first..last (both included)
    int first = 0;
    int last = 0;
};

struct HdxFileList {
    std::vector<std::string> files;       // full paths, in folder order (names sorted)
    std::vector<std::string> withoutScan; // with `selected`: matching files that carry no scan number
};

// Every matching regular file two levels below `top`.
HdxFileList BuildFileList(const std::string& top, const HdxFileFilter& filter);

// The sort order of two list entries (<0, 0, >0), as text comparisons of the three keys.
int HdxCompare(const std::string& a, const std::string& b);

// Ascending by HdxCompare; entries that compare equal keep their order.
void SortFileList(std::vector<std::string>& files);
