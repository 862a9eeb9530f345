// Writing new calibration constants A and B into copies of stored data files, without reading
// their samples into a slot. The copy is named after the source with ".new" appended; a ".Z"
// source (with an unpacking tool configured) gives "<source without .Z>.new.Z" holding one
// entry "<name>.new". Sources are never changed.
#pragma once

#include "analysis/data/write_result.h"

#include <string>

// False when both constants are below 0.00001: the panels then ask for them first.
bool CalibrationParametersGiven(double a, double b);

// A Quarn data file: every header line holding "Source Coeff0:" or "Source Coeff1:" is
// replaced by the key and the new value; all other bytes are copied unchanged. `output` is the
// requested name on entry and the name of the unpacked copy on return.
WriteResult Change_QUARN_Calibration_Go(const std::string& source, std::string& output, double a, double b);

// An Odyssey data file: the copy's "Calib_Type" parameter is hidden (law 0) and its coefficient
// table set to A, B, 0, 0, 0.
WriteResult Change_Odyssey_Calibration_Go(const std::string& source, std::string& output, double a, double b);
