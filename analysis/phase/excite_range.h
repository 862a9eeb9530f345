// The m/z range that a chirp excitation covered, from the "lowfreq:" and "highfreq:" lines of
// the experiment script at the head of the slot's data file.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/slot_table.h"

#include <string>

// With `useGiven` 0 reads the slot's source file up to its data marker and converts the last
// "lowfreq:" and "highfreq:" values (1.0 Hz when absent) to m/z; with `useGiven` 1 converts
// `givenLow` and `givenHigh` instead. The larger m/z goes to `high`, the smaller to `low`.
// Returns 0, or -1 with "No Data Marker Found" in `report` when the file ends first (outputs
// untouched).
int GetExciteMaxMinfromScript(double& high, double& low, const SpectrumSlot& slot, int useGiven,
                              double givenLow, double givenHigh, ReadReport& report);

// The same for the script of the file at `path` under `record`'s calibration; the data reader
// uses it while the file it reads may be an unpacked copy of the slot's source.
int GetExciteMaxMinfromFile(double& high, double& low, const std::string& path, const SpectrumRecord& record,
                            ReadReport& report);
// The same without a message: false when the file ends before its data marker.
bool ReadExciteRange(double& high, double& low, const std::string& path, const SpectrumRecord& record);
