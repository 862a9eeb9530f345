// Reading "vuvarazi.ini" at start-up with its questions put to the user.
#pragma once

#include "analysis/workbench/settings/program_settings.h"

#include <string>

// Reads the site settings of `programFolder` over `settings`, showing each message as it arises
// and asking the user whether to create an unusable TEMP folder (`beforeQuestion`, when given,
// runs first, e.g. to hide the title panel) and for the highest mass when HIGHMASS is empty.
// Returns 0, or -1 when the temporary folder is unusable and the program must end.
int ReadSiteSettingsAskingTheUser(const std::string& programFolder, ProgramSettings& settings,
                                  void (*beforeQuestion)() = nullptr);
