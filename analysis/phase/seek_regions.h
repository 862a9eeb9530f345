// The m/z regions that the phase seekers can score instead of the whole window: centres (with a
// half-width) or (low, high) pairs, entered in a table or read from a calibration reference
// file, and held for the whole session.
#pragma once

#include "analysis/data/read_report.h"

#include <string>
#include <utility>
#include <vector>

// The region store: 0 regions at start-up; each store replaces the regions of its kind.
extern int PsRegionCount;
extern std::vector<float> PsRegionCentres;
extern std::vector<std::pair<float, float>> PsRegionPairs; // (low, high), low < high

// Stores the centres among `values` (table rows in order) that are above 1; their count.
int StoreRegionCentres(const std::vector<double>& values);
// Stores the rows whose two values are both above 1 and differ, each as (smaller, larger).
int StoreRegionPairs(const std::vector<std::pair<double, double>>& rows);

// The m/z values of a calibration reference file: lines shorter than 3 characters and lines
// starting with ";" or "[" are skipped, as are lines without a leading number or whose number
// is 0; the first number of every other line, in order. False (with the message in `report`)
// when the file cannot be opened.
bool ReadRegionReferenceFile(const std::string& path, std::vector<double>& values, ReadReport& report);

// Writes `values` as a reference file that ReadRegionReferenceFile reads back (one m/z a line,
// full precision), beside the target and renamed; false with the message when it fails.
bool WriteRegionReferenceFile(const std::string& path, const std::vector<double>& values, ReadReport& report);
