// Opening the converted binary files (Wox and Brunto), which carry no calibration: the reader
// asks for the constants, the point count and the column on UPDATECAL and fills the record it
// is given, whichever slot (or batch record) that is.
#pragma once

#include "analysis/data/spectrum_record.h"

#include <string>
#include <vector>

// Each returns 0 with the record filled, or -1 after the failure's message (none when the user
// closed the panel without OK).
int Get_Wox_Data(const std::string& path, SpectrumRecord& record);
// Averages the first `count` files of `paths` into the record.
int Coadd_Wox_Data(const std::vector<std::string>& paths, int count, SpectrumRecord& record);
int Get_Brunto_Data(const std::string& path, SpectrumRecord& record);
