// The reader of Odyssey data files: big-endian transients of another instrument-control
// system with a typed parameter table (layout in odyssey_layout.h). ".Z" archives are unpacked
// first when an unpacking tool is configured.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <string>

// Reads the file into `record`: the default block, the samples, and the bandwidth, reference
// frequency, trap voltage, calibration law and constants and detect mode the parameter table
// gives. Returns 0, or -1 with the failure's message in `report`; a refused file leaves the
// record as it was.
int ReadOdysseyData(const std::string& path, SpectrumRecord& record, ReadReport& report);
