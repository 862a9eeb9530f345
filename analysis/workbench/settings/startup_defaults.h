// The values the program's settings start from, written once before the settings files are
// read. The values themselves are the start values of each settings record.
#pragma once

#include "analysis/data/read_report.h"

#include <string>

// Writes the start values: processing and peak-search settings, site settings, the reference
// intensity, no current spectrum and every slot without a plot window.
void ApplyStartupDefaults();

// Settles the preference files at start-up: reads "preference.ini" (creating it when missing);
// when the preference file it names does not exist, writes a default "default.txt", takes it as
// the preference file with "tracepad" beside the program as the plot program, switches automatic loading and
// saving on, sets the drop kind to Quarn and rewrites "preference.ini". An existing preference
// file is never overwritten. A failed write of "default.txt" leaves its message in `report`. A
// "preference.ini" that is there but cannot be opened is named in `report`, left as it is, and
// the defaults of UseDefaultPreferenceFiles are taken.
void SettlePreferenceFiles(const std::string& programFolder, ReadReport& report);

// The preference settings of a new installation, taken in memory when "preference.ini" could
// not be read: "default.txt" as the preference file (written only when there is none),
// "tracepad" beside the program, automatic loading and saving on, Quarn as the drop kind.
// "preference.ini" itself is not written, so the damaged file stays for the user to inspect.
void UseDefaultPreferenceFiles(const std::string& programFolder, ReadReport& report);
