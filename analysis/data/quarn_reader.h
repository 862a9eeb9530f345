// The reader of Quarn data files of every version: recognises the version from the magic line,
// unpacks ".Z" archives first, and fills a record (two slots for SED data).
#pragma once

#include "analysis/data/spectrum_record.h"

#include <fstream>
#include <string>

// Reads the file into `record` (normally the current slot's spectrum). Returns 0, or -1 after
// the failure's message.
int Get_Quarn_Data(const std::string& path, SpectrumRecord& record);

// The version readers: `file` is positioned after the magic line; they close it. 0 or -1.
int Get_Quarn_Data_v20(std::ifstream& file, SpectrumRecord& record);
int Get_Quarn_Data_v30(std::ifstream& file, SpectrumRecord& record);
int Get_Quarn_Data_v40(std::ifstream& file, SpectrumRecord& record);
