// A built transient as a Quarn data file (version 3.0 text header, float32 samples), written
// beside its target and renamed into place.
#pragma once

#include "analysis/data/write_result.h"

#include <string>

// The file's header: the phase block (sweep rate 50, delay 0, constant 360, the frequency range
// of the ions), the data parameters and the calibration coefficients, each line ended by CR LF,
// up to and including "Data:".
std::string TransientHeader(int points, double bandwidth, double a, double b, double initialFrequency,
                            double finalFrequency);

// Writes the header and the N samples (little-endian float32). Failure to create the file:
// "File Invalid" / "exiting"; failure while writing: the output error naming the file.
WriteResult WriteTransientFile(const std::string& path, const std::string& header, const float* samples,
                               int points);
