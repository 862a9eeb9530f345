// The reader of Thermo Xcalibur ".raw" files: one scan's mass list (m/z and intensity pairs)
// becomes a mass-list record (domain 5) that the processing chain leaves alone. The file is
// read through the vendor's raw-file component (platform/rawfile), which does not exist on
// Linux: there every such file is refused with a message saying so.
#pragma once

#include "analysis/data/read_report.h"
#include "analysis/data/spectrum_record.h"

#include <functional>
#include <optional>
#include <string>

// Asks which of the file's scans 1..`last` to read: the number given (checked by the reader),
// nullopt when the choice is cancelled.
using ScanChooser = std::function<std::optional<long>(int last)>;

// The number of the file's last scan; 0 when the file cannot be read.
int GetNumberFilesinRaw(const std::string& path);

// Reads scan `scan` (from 1) into `record`; with `scan` 0 `choose` names it when the file holds
// more than one (a number out of range reads scan 1 with a warning). Returns 0, or -1 with the
// failure's message in `report` (-1 without a message when the choice is cancelled or `choose` is
// empty); a refused file leaves the record as it was.
int ReadXcaliburData(const std::string& path, SpectrumRecord& record, int scan, const ScanChooser& choose,
                     ReadReport& report);
