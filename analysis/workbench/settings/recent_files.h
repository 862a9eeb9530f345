// The recent-file list "quarn.ini" in the program folder: the last five files opened, newest
// first, as "NUMFILE=n" and "FILE1=" to "FILE5=". The File menu mirrors it.
#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kRecentListFile = "quarn.ini";
inline constexpr int kRecentFileCount = 5;

struct RecentFiles {
    int count = 0;                                   // NUMFILE, 0 to 5
    std::array<std::string, kRecentFileCount> paths; // FILE1 .. FILE5
};

// Reads the list as "quarn.ini" holds it: the first NUMFILE count that is not 0 (above 5 counts
// as 5; a block of 0 entries is passed over) and the FILEk lines after it; a line whose key is
// not the expected FILEk leaves that entry empty.
RecentFiles ReadRecentFiles(std::istream& in);
void WriteRecentFiles(std::ostream& out, const RecentFiles& list);

// The menu entries: path and label of each of the first `count` entries that is given, in
// order, as the File menu shows them.
struct RecentEntry {
    int number = 0; // 1 .. 5, the entry's FILE number and menu mnemonic
    std::string path;
    std::string label;
};
std::vector<RecentEntry> RecentMenuEntries(const RecentFiles& list);

// A path as the menu shows it: long paths are shortened by replacing upper folders with "...".
// Any text gets a label, relative and odd paths included.
std::string RecentFileLabel(const std::string& path);

// Puts `path` at the top: an entry equal to it (compared exactly) moves up, otherwise every
// entry moves down, the fifth is dropped and the count grows up to 5.
void PutOnTop(RecentFiles& list, const std::string& path);

// The file's path in the program folder.
std::string RecentListPath(const std::string& programFolder);
// Creates an empty list file when there is none (a file that is there but cannot be read is
// left as it is). Returns the list the menu should show.
RecentFiles FileList(const std::string& programFolder);
// Records a successful open: reads the list, puts `path` on top and rewrites the file. A
// missing or unwritable list is left as it is (an empty list results). Returns the new list.
RecentFiles updateFileList(const std::string& programFolder, const std::string& path);
