// "vuvarazi.ini", the site settings file in the program folder, read once at start-up.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/workbench/settings/program_settings.h"

#include <functional>
#include <istream>
#include <string>

inline constexpr const char* kSiteSettingsFile = "vuvarazi.ini";

// The folder of the program, the programs it starts (tracepad, the archiver) and the files it
// ships, the default "vuvarazi.ini" among them. The settings folder the routines below are
// given holds what the program writes; when it has no "vuvarazi.ini" of its own the shipped one
// is read, and relative program names resolve here. Empty: both are the settings folder.
extern std::string ProgramFolderPath;

// The folder that programs named relative in the settings resolve against.
std::string HelperProgramFolder(const std::string& settingsFolder);

// What a read leaves for the questions that follow it.
struct SiteFileNotes {
    bool tempGiven = false;       // a TEMP line was read: the folder is to be tested
    bool highMassMissing = false; // the last HIGHMASS line was empty: the user is to be asked
};

// What the file says, applied over `settings`: a key the file does not give keeps its value,
// a key given twice takes its last value. Asks nothing and tests no folder.
SiteFileNotes ParseSiteSettings(std::istream& in, const std::string& programFolder,
                                ProgramSettings& settings);

// The questions a read of "vuvarazi.ini" may have to ask; an unset one is answered No / 0.
struct SiteSettingsQuestions {
    // The TEMP folder `folder` cannot be written to: true to have it created.
    std::function<bool(const std::string& folder)> createTempFolder;
    // HIGHMASS is empty: the highest mass to view when the mass domain opens (0: none).
    std::function<double()> highestMass;
};

// Reads "vuvarazi.ini" from `programFolder` over `settings`. A missing file is reported in
// `report` and changes nothing. The TEMP folder is tested by writing a file into it; when that
// fails `ask.createTempFolder` decides whether it is created (a failed creation is reported).
// An empty HIGHMASS takes `ask.highestMass`. Returns 0, or -1 when the temporary folder is
// unusable and the program must end. A caller that shows the messages between the questions
// sets `report.showAtOnce`.
int ReadINI(const std::string& programFolder, ProgramSettings& settings, const SiteSettingsQuestions& ask,
            ReadReport& report);
