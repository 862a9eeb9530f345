// The calibration reference list (".ref": theoretical m/z values, one a line) and the CSV of the
// calibrant table.
#pragma once

#include "analysis/workbench/calibration/calibration_table.h"

#include <istream>
#include <string>
#include <vector>

// Reads at most `capacity` masses. A line (its first 255 characters) is skipped when it is
// shorter than 3 characters, begins with ';' or '[', does not start with a number after leading
// blanks, or holds 0.
std::vector<double> ReadCalibrationReferences(std::istream& in, int capacity);

// "; Calibration file for Quarn analysis", then the theoretical m/z of every row ("%f").
std::string FormatCalibrationReferences(const std::vector<CalibrantRow>& rows);

// Title line, heading, then "%i, %f, %f, %f, %f, %f, %f, %f" per row; an empty error column
// stays an empty field.
std::string FormatCalibrationTableCsv(const std::vector<CalibrantRow>& rows);
