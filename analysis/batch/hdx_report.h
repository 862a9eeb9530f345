// The HDX report file: four header lines about the first target, each followed by an empty
// line, then one comma-separated row per entry of the results and a final empty line (LF line
// ends).
#pragma once

#include "analysis/batch/hdx_target.h"

#include <array>
#include <string>
#include <vector>

// The ten results columns: name, time, scans included, three trials, average, SD, charge, mass.
using HdxResultRow = std::array<std::string, 10>;

std::string FormatHdxReport(const HdxTarget& first, const std::vector<HdxResultRow>& rows);

// Writes the report beside `path` and renames it into place; 0, or -1 with a message naming
// the file.
int SaveHdxReportFile(const std::string& path, const HdxTarget& first, const std::vector<HdxResultRow>& rows,
                      std::string& message);
