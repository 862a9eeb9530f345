// Opening a Quarn data file into a slot: the reader fills the record, then the messages are
// shown, the header's presets go to their panels, and SED data are set up as a pair of slots
// for manual phasing.
#pragma once

#include "analysis/gui/data/reader_messages.h"
#include "analysis/data/spectrum_record.h"

#include <string>

// Reads the file into `record` (normally the current slot's spectrum). Returns 0, or -1 after
// the failure's message.
int Get_Quarn_Data(const std::string& path, SpectrumRecord& record);

