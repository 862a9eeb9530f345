// The list of stored search profiles ("Mascot.ini"): a comment line, "NUMFILE=n" and the
// profiles' full paths as FILE1= to FILEn=, each line ended by CR LF.
#pragma once

#include "analysis/data/write_result.h"

#include <string>
#include <vector>

struct ProfileEntry {
    std::string label; // the file name without its last four characters (".pfl")
    std::string path;
};

ProfileEntry MakeProfileEntry(const std::string& path);

struct ProfileListRead {
    std::vector<ProfileEntry> entries; // listed profiles that exist, in list order
    std::vector<std::string> missing;  // listed paths with no file behind them, dropped
};

// Reads the list text defensively: empty lines, lines starting with "[" and lines without "="
// are skipped; after "NUMFILE=n" the next n key lines are expected as FILE1= to FILEn= in turn
// (a line with another key is skipped and still counts). A count that is not a number or is
// negative lists nothing; a count larger than the lines that follow is cut to them. A listed
// file that does not exist (per `exists`) is reported in `missing` and left out.
ProfileListRead ParseProfileList(const std::string& text, bool (*exists)(const std::string& path));
ProfileListRead ReadProfileList(const std::string& iniPath);

std::string ProfileListText(const std::vector<ProfileEntry>& entries);
// Rewrites the whole list (beside the target, then renamed); an empty list is the comment and NUMFILE=0.
WriteResult WriteProfileList(const std::string& iniPath, const std::vector<ProfileEntry>& entries);
