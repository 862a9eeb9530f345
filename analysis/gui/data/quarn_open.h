// Opening a Quarn data file into a slot: the reader fills the record, then the messages are
// shown, the header's presets go to their panels, and SED data are set up as a pair of slots
// for manual phasing.
#pragma once

#include "analysis/data/spectrum_record.h"
#include "analysis/gui/data/reader_messages.h"

#include <string>

// Reads the file into `record` (normally the current slot's spectrum). Returns 0, or -1 after
// the failure's message.
int Get_Quarn_Data(const std::string& path, SpectrumRecord& record);

struct QuarnRead;
// SED data already read (the imaginary block in `read.second`): the current slot's `record`
// becomes the real part of a pair of slots set up for manual phasing. 0, or -1 after the
// message when no second slot is free.
int SetUpSedPair(SpectrumRecord& record, QuarnRead& read);
