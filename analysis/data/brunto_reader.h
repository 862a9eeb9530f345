// The reader of Brunto binary files: little-endian float32 records of five values, value 0 the
// frequency, values 2 and 3 the real and imaginary parts. The files carry no calibration: the
// constants, the number of points and the column to show come from the user
// (`CalibrationInput`).
#pragma once

#include "analysis/data/calibration_input.h"
#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <string>

// Checks that the file can be opened and holds at least one record. 0, or -1 with the message
// in `report`.
int CheckBruntoFile(const std::string& path, ReadReport& report);

// Reads `input.pointCount` records into `record`: the default block, domain 1, the constants of
// `input`, the chosen column (real, phase, imaginary or the fifth value) as the samples, and
// the last record's frequency as the bandwidth. Another choice, or a file shorter than the
// points asked for, is refused; 0, or -1 with the message in `report`, a refused read leaving
// the record as it was.
int ReadBruntoRecords(const std::string& path, const CalibrationInput& input, SpectrumRecord& record,
                      ReadReport& report);
