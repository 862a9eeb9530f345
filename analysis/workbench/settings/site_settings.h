// "vuvarazi.ini", the site settings file in the program folder, read once at start-up.
#pragma once

#include "analysis/workbench/settings/program_settings.h"

#include <istream>
#include <string>

inline constexpr const char* kSiteSettingsFile = "vuvarazi.ini";

// What a read leaves for the questions that follow it.
struct SiteFileNotes {
    bool tempGiven = false;       // a TEMP line was read: the folder is to be tested
    bool highMassMissing = false; // the last HIGHMASS line was empty: the user is to be asked
};

// What the file says, applied over `settings`: a key the file does not give keeps its value,
// a key given twice takes its last value. Asks nothing and tests no folder.
SiteFileNotes ParseSiteSettings(std::istream& in, const std::string& programFolder,
                                ProgramSettings& settings);

// Reads "vuvarazi.ini" from `programFolder` over `settings`. A missing file is reported and
// changes nothing. The TEMP folder is tested by writing a file into it; when that fails the
// user is asked to have it created (`beforeQuestion`, when given, runs first, e.g. to hide the
// title panel). An empty HIGHMASS asks for the highest mass. Returns 0, or -1 when the
// temporary folder is unusable and the program must end.
int ReadINI(const std::string& programFolder, ProgramSettings& settings, void (*beforeQuestion)() = nullptr);
