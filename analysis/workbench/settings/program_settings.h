// Site settings read from "vuvarazi.ini" at start-up that the file readers use. The settings
// reader fills them; until it runs they hold their start values.
#pragma once

#include <string>

extern int UnzipToolFlag;          // 1: a WINZIP archiver is configured (".Z" input is unpacked)
extern std::string UnzipToolPath;  // the archiver program
extern std::string TempFolderPath; // TEMP: where archives are unpacked; empty: the system's
extern double HighMass; // HIGHMASS: m/z at which a frequency spectrum's first m/z view starts; 0 whole
