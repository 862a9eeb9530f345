// Frequency data files (".pfd"): a short header with calibration and phase terms, then the
// float32 spectrum.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <fstream>

// Reads the header and samples from a file positioned after its magic line, closes it.
// Returns 0, or -1 with the failure's message in `report`.
int Get_Quarn_Frequency_Data_v10(std::ifstream& file, SpectrumRecord& record, ReadReport& report);
