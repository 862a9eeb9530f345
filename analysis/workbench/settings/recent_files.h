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

// The kinds of file an entry may be, by the reader that opened it. A list written before kinds
// were kept has none: the kind is then told from the file (RecentKindOfFile).
inline constexpr const char* kRecentQuarn = "quarn";
inline constexpr const char* kRecentOdyssey = "odyssey";
inline constexpr const char* kRecentBruker = "bruker";
inline constexpr const char* kRecentXcalibur = "xcalibur";
inline constexpr const char* kRecentBrunto = "brunto";
inline constexpr const char* kRecentWox = "wox";
inline constexpr const char* kRecentPeakList = "peak list";
inline constexpr const char* kRecentStandingTof = "standing tof";

struct RecentFiles {
    int count = 0;                                   // NUMFILE, 0 to 5
    std::array<std::string, kRecentFileCount> paths; // FILE1 .. FILE5
    std::array<std::string, kRecentFileCount> kinds; // KIND1 .. KIND5, "" when not known
};

// Reads the list as "quarn.ini" holds it: the first NUMFILE count that is not 0 (above 5 counts
// as 5; a block of 0 entries is passed over) and the FILEk lines after it; a line whose key is
// not the expected FILEk leaves that entry empty. The KINDk lines that may follow the FILE lines
// give the entries' kinds.
RecentFiles ReadRecentFiles(std::istream& in);
// The six lines "NUMFILE=" and "FILE1=" to "FILE5=", then a "KINDk=" line for each entry whose
// kind is known: a reader that knows only the six lines reads the list as before.
void WriteRecentFiles(std::ostream& out, const RecentFiles& list);

// The menu entries: path and label of each of the first `count` entries that is given, in
// order, as the File menu shows them.
struct RecentEntry {
    int number = 0; // 1 .. 5, the entry's FILE number and menu mnemonic
    std::string path;
    std::string label;
    std::string kind; // as stored, or told from the file
};
std::vector<RecentEntry> RecentMenuEntries(const RecentFiles& list);

// A path as the menu shows it: long paths are shortened by replacing upper folders with "...".
// Any text gets a label, relative and odd paths included.
std::string RecentFileLabel(const std::string& path);

// The kind of a file whose entry has none, told from the file as the open dialogs tell it: a
// folder is a Bruker acquisition, ".pks" (also compressed, ".pks.Z") a peak list, ".txt" a
// standing-TOF file, ".raw" an Xcalibur file, anything else a Quarn data file.
std::string RecentKindOfFile(const std::string& path);

// Puts `path`, opened as `kind`, at the top: an entry equal to it (compared exactly) moves up and
// takes the kind, otherwise every entry moves down, the fifth is dropped and the count grows up
// to 5.
void PutOnTop(RecentFiles& list, const std::string& path, const std::string& kind = {});

// The file's path in the program folder.
std::string RecentListPath(const std::string& programFolder);
// Creates an empty list file when there is none (a file that is there but cannot be read is
// left as it is). Returns the list the menu should show.
RecentFiles FileList(const std::string& programFolder);
// Records a successful open: reads the list, puts `path` on top and rewrites the file. A
// missing or unwritable list is left as it is (an empty list results). Returns the new list.
RecentFiles updateFileList(const std::string& programFolder, const std::string& path,
                           const std::string& kind = {});
